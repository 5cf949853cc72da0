#pragma once

// The window that has the keyboard focus, as KWin's window list shows it
// (org_kde_plasma_window_management), for KWin, which offers no foreign
// toplevel list: the one in the "active" state, named by its app id.

#include "FocusedToplevel.h"
#include "WaylandConnection.h"

#include <optional>

namespace sorviken::desktop::wayland {

// None when no window is active or the compositor lends us no such list.
std::optional<FocusedToplevel> findFocusedPlasmaWindow(WaylandConnection& connection);

} // namespace sorviken::desktop::wayland
