#pragma once

// A hotkey written as the desktop portals take a shortcut's trigger: the
// modifiers CTRL, ALT, SHIFT and LOGO, then the key's XKB name, joined by
// "+" ("Pause", "CTRL+SHIFT+k").

#include "Hotkey.h"

#include <string>

namespace sorviken::desktop::wayland {

std::string portalTrigger(const Hotkey& hotkey);

} // namespace sorviken::desktop::wayland
