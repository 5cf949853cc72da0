#pragma once

// The desktop side on Wayland: the fix through the wlroots protocols (data
// control, a virtual keyboard, the foreign toplevel list). No Wayland
// compositor gives a program a key of the whole session: the compositor
// binds the key to `sorviken --fix-selection` itself.

#include "DesktopPlatform.h"

namespace sorviken::desktop::wayland {

class WaylandPlatform : public DesktopPlatform {
public:
    std::string name() const override { return "Wayland"; }
    int fixSelection(const FixRequest& request) override;
    bool holdsHotkeys() const override { return false; }
    std::unique_ptr<SessionHotkey> holdHotkey(const Hotkey& hotkey, std::string& error) override;
    ClipboardReader clipboardReader() const override { return {}; }
    std::shared_ptr<KeyboardLayouts> keyboardLayouts(std::string& whyNone) const override;
};

} // namespace sorviken::desktop::wayland
