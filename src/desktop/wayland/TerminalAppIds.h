#pragma once

// Terminals whose Wayland app id differs from every WM_CLASS name they
// have on X11, and so from the built-in terminal classes: matched the same
// way, besides them.

#include <string>
#include <vector>

namespace sorviken::desktop::wayland {

const std::vector<std::string>& terminalAppIds();

} // namespace sorviken::desktop::wayland
