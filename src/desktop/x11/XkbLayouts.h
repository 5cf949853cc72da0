#pragma once

// The session's keyboard layouts on X11: the groups of the core keyboard's
// XKB keymap, named by _XKB_RULES_NAMES ("us,ru") where the desktop set it
// and by the keymap's group names ("English (US)", "Russian") always; the
// active one is the locked group, and activating one locks it.

#include "KeyboardLayouts.h"

#include <xcb/xcb.h>

namespace sorviken::desktop::x11 {

class XkbLayouts : public KeyboardLayouts {
public:
    ~XkbLayouts() override;

    std::optional<SessionLayouts> read() override;
    bool activate(std::size_t index) override;

private:
    // Connected and the XKB extension taken into use on the first call.
    bool connect();

    xcb_connection_t* connection_ = nullptr;
    bool usable_ = false;
};

} // namespace sorviken::desktop::x11
