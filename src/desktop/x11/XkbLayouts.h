#pragma once

// The session's keyboard layouts on X11: the groups of the core keyboard's
// XKB keymap, named by _XKB_RULES_NAMES ("us,ru") where the desktop set it
// and by the keymap's group names ("English (US)", "Russian") always; the
// active one is the locked group, and activating one locks it.

#include "KeyboardLayouts.h"

#include <xcb/xcb.h>

namespace sorviken::desktop::x11 {

// Each call on a connection of its own, closed before it returns: the fix
// leaves a child of its own to serve the clipboard, which is to hold no
// connection of ours beside its own.
class XkbLayouts : public KeyboardLayouts {
public:
    std::optional<SessionLayouts> read() override;
    bool activate(std::size_t index) override;
};

} // namespace sorviken::desktop::x11
