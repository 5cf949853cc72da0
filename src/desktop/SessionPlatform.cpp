/*
 * Sorts a session into Wayland, X11 or none from its environment variables and builds the platform
 * object that fits. platformForSession asks sessionKind first, and only a Wayland session goes on
 * to the GNOME test, which may open a connection to the compositor. A null result comes with
 * `error` filled in; on success `error` is left as it was.
 */
#include "SessionPlatform.h"

#include "gnome/GnomeShellPlatform.h"
#include "x11/X11Platform.h"
#ifdef SORVIKEN_HAS_WAYLAND
#include "wayland/WaylandConnection.h"
#include "wayland/WaylandPlatform.h"
#endif

#include <string_view>

namespace sorviken::desktop {

namespace {

bool isSet(Environment environment, const char* name) {
    const char* value = environment(name);
    return value != nullptr && *value != '\0';
}

// GNOME Shell names itself in XDG_CURRENT_DESKTOP, a list such as
// "ubuntu:GNOME"; its compositor offers no data control (where a future one
// does, the Wayland fix serves).
bool isGnomeShellSession(Environment environment) {
    const char* desktops = environment("XDG_CURRENT_DESKTOP");
    if (desktops == nullptr) {
        return false;
    }
    std::string_view rest(desktops);
    while (!rest.empty()) {
        const auto end = rest.find(':');
        // Whole entries are compared, so "ubuntu:GNOME" matches at its second one and
        // "GNOME-Classic" alone does not. The break leaves `rest` non-empty, which is how the test
        // below the loop knows that a match was found.
        if (rest.substr(0, end) == "GNOME") {
            break;
        }
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    if (rest.empty() || !isSet(environment, "WAYLAND_DISPLAY")) {
        return false;
    }
#ifdef SORVIKEN_HAS_WAYLAND
    // A trial connection, kept only for this test. Failing to connect counts the same as a
    // compositor without data control: both choose the GNOME platform.
    const wayland::WaylandConnection compositor;
    return !compositor.connected() || compositor.dataControl() == nullptr;
#else
    return true;
#endif
}

} // namespace

SessionKind sessionKind(Environment environment) {
    const char* type = environment("XDG_SESSION_TYPE");
    // `type` is checked for null first because a string_view must not be built from a null
    // pointer.
    if (isSet(environment, "WAYLAND_DISPLAY") ||
        (type != nullptr && std::string_view(type) == "wayland")) {
        return SessionKind::Wayland;
    }
    return isSet(environment, "DISPLAY") ? SessionKind::X11 : SessionKind::None;
}

std::unique_ptr<DesktopPlatform> platformForSession(Environment environment, std::string& error) {
    switch (sessionKind(environment)) {
    case SessionKind::Wayland:
        if (isGnomeShellSession(environment)) {
            return std::make_unique<gnome::GnomeShellPlatform>();
        }
#ifdef SORVIKEN_HAS_WAYLAND
        return std::make_unique<wayland::WaylandPlatform>();
#else
        error = "this is a Wayland session, and this build of the program has no Wayland support";
        return nullptr;
#endif
    case SessionKind::X11:
        return std::make_unique<x11::X11Platform>();
    case SessionKind::None:
        break;
    }
    error = "no graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return nullptr;
}

} // namespace sorviken::desktop
