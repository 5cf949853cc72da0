#pragma once

// The desktop side on X11: the fix through XTest and the selections, the
// hotkey grabbed on the root window, the clipboard read over a connection
// of its own, the layouts through XKB.

#include "DesktopPlatform.h"

namespace sorviken::desktop::x11 {

class X11Platform : public DesktopPlatform {
public:
    std::string name() const override { return "X11"; }
    int fixSelection(const FixRequest& request) override;
    bool holdsHotkeys() const override { return true; }
    std::unique_ptr<SessionHotkey> holdHotkey(const Hotkey& hotkey, std::string& error) override;
    ClipboardReader clipboardReader() const override;
    std::shared_ptr<KeyboardLayouts> keyboardLayouts(std::string& whyNone) const override;
    std::string focusedProgram() const override;
};

} // namespace sorviken::desktop::x11
