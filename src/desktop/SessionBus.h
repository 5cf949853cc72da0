#pragma once

// Without a session bus, D-Bus clients (Qt's tray icon, its platform theme)
// start one of their own ("autolaunch"): a dbus-daemon that outlives the
// program and files under ~/.dbus. The program never wants that: without a
// bus, its tray icon docks through XEmbed, which needs none.

namespace sorviken::desktop {

// Where DBUS_SESSION_BUS_ADDRESS is unset or empty, points it at the user's
// bus in $XDG_RUNTIME_DIR/bus when there is one, and otherwise turns the
// session bus off. Must run before the QApplication is made.
void neverStartASessionBus();

} // namespace sorviken::desktop
