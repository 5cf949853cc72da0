#pragma once

// The toplevel window that has the keyboard focus, as the compositor's
// foreign toplevel list shows it: the one in the "activated" state, or,
// under KWin, which has no such list, as its window list shows it. Its app
// id names the program, as WM_CLASS does on X11.

#include "WaylandConnection.h"

#include <optional>
#include <string>

namespace sorviken::desktop::wayland {

struct FocusedToplevel {
    std::string appId; // may be empty: not every program sets one
    std::string title;
};

// None when no toplevel is activated (the focus is on the desktop, or on a
// layer surface such as a launcher) or the compositor offers no list.
std::optional<FocusedToplevel> findFocusedToplevel(WaylandConnection& connection);

} // namespace sorviken::desktop::wayland
