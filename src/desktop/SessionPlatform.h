#pragma once

// Which window system the session runs, and its implementation of the
// desktop side: Wayland where the session says so (WAYLAND_DISPLAY, or
// XDG_SESSION_TYPE=wayland), X11 where it has a DISPLAY. A Wayland session
// keeps to Wayland even where XWayland gives it a DISPLAY too: native
// programs cannot be reached through X11, and the Wayland fix names the
// protocol a compositor lacks. Under GNOME Shell on Wayland, whose
// compositor lends no program the clipboard or the keys, the package's
// GNOME Shell extension fixes the selection (gnome/).

#include "DesktopPlatform.h"
#include "UserPaths.h"

#include <memory>
#include <string>

namespace sorviken::desktop {

enum class SessionKind { X11, Wayland, None };

SessionKind sessionKind(Environment environment);

// The implementation for the session; none, with `error` saying why,
// where the session has no window system that this build supports.
std::unique_ptr<DesktopPlatform> platformForSession(Environment environment, std::string& error);

} // namespace sorviken::desktop
