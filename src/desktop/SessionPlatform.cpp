#include "SessionPlatform.h"

#include "x11/X11Platform.h"
#ifdef SORVIKEN_HAS_WAYLAND
#include "wayland/WaylandPlatform.h"
#endif

#include <string_view>

namespace sorviken::desktop {

namespace {

bool isSet(Environment environment, const char* name) {
    const char* value = environment(name);
    return value != nullptr && *value != '\0';
}

} // namespace

SessionKind sessionKind(Environment environment) {
    const char* type = environment("XDG_SESSION_TYPE");
    if (isSet(environment, "WAYLAND_DISPLAY") ||
        (type != nullptr && std::string_view(type) == "wayland")) {
        return SessionKind::Wayland;
    }
    return isSet(environment, "DISPLAY") ? SessionKind::X11 : SessionKind::None;
}

std::unique_ptr<DesktopPlatform> platformForSession(Environment environment, std::string& error) {
    switch (sessionKind(environment)) {
    case SessionKind::Wayland:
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
