#pragma once

// The desktop side under GNOME Shell on Wayland, whose compositor lends no
// program outside it the clipboard, the keys or a key of the session: the
// fix is done by the package's GNOME Shell extension (extension/), which
// `--fix-selection` asks over the session bus. The extension holds the
// hotkey itself.

#include "DesktopPlatform.h"
#include "SelectionFix.h"

#include <optional>

namespace sorviken::desktop::gnome {

// The outcome that the extension names (replaced, left-on-clipboard,
// nothing-selected, failed); none for a name it does not have.
std::optional<FixOutcome> outcomeNamed(const std::string& name);

// The direction as the extension's FixSelection takes it: auto, full,
// eng-rus, rus-eng.
std::string directionName(const FixRequest& request);

// What the user is told where the extension is not there to ask.
std::string extensionMissingMessage();

class GnomeShellPlatform : public DesktopPlatform {
public:
    std::string name() const override { return "GNOME Shell"; }
    int fixSelection(const FixRequest& request) override;
    bool holdsHotkeys() const override { return false; }
    bool convertsHere() const override { return false; }
    std::unique_ptr<SessionHotkey> holdHotkey(const Hotkey& hotkey, std::string& error) override;
    ClipboardReader clipboardReader() const override { return {}; }
    std::shared_ptr<KeyboardLayouts> keyboardLayouts(std::string& whyNone) const override;
    // The key is the extension's setting, in its preferences window.
    std::vector<std::string> hotkeySettingsCommand() const override;
};

} // namespace sorviken::desktop::gnome
