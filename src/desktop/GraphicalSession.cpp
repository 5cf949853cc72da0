/*
 * Works out which displays Qt would try and asks each named one whether it answers, stopping at
 * the first that does. Qt's command-line options take precedence over the environment variables.
 * Displays that were named but stayed silent are collected, so that the final message can tell a
 * dead display from one that was never named. The probe is passed in, which keeps the decision
 * separate from the real connections.
 */
#include "GraphicalSession.h"

#include <xcb/xcb.h>

#include <string_view>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace sorviken::desktop {

namespace {

// The value of Qt's option `-name VALUE` (or `-name=VALUE`), the last one
// given; empty when it is not given.
std::string toolkitOption(const std::vector<std::string>& arguments, std::string_view name) {
    const std::string dashed = "-" + std::string(name);
    std::string value;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // Stepping over the value keeps it from being read as an option itself. A dashed name at
        // the very end has no value and is ignored.
        if (arguments[i] == dashed && i + 1 < arguments.size()) {
            value = arguments[++i];
        } else if (arguments[i].starts_with(dashed + "=")) {
            value = arguments[i].substr(dashed.size() + 1);
        }
    }
    return value;
}

std::string variable(Environment environment, const char* name) {
    // Unset and empty become the same here; unsetVariable asks the environment again where the
    // difference matters.
    const char* value = environment(name);
    return value != nullptr ? value : "";
}

// What Qt is asked to try, in order: "wayland;xcb" lists two, and each
// name may carry the platform's options after a colon ("xcb:…").
std::vector<std::string> platformsAskedFor(const std::string& asked) {
    std::vector<std::string> platforms;
    std::size_t start = 0;
    while (start <= asked.size()) {
        // Without a further semicolon, find returns npos and min turns it into the end of the
        // text. The last entry then sets start past the size, which ends the loop. "wayland;xcb:a"
        // gives "wayland" and "xcb"; empty entries are dropped.
        const std::size_t end = std::min(asked.find(';', start), asked.size());
        const std::string entry = asked.substr(start, end - start);
        const std::string platform = entry.substr(0, entry.find(':'));
        if (!platform.empty()) {
            platforms.push_back(platform);
        }
        start = end + 1;
    }
    return platforms;
}

bool isWayland(const std::string& platform) {
    // Matching by prefix also takes in names such as "wayland-egl".
    return platform.starts_with("wayland");
}

// "DISPLAY is not set", or "is empty", for a variable that names no display.
std::string unsetVariable(Environment environment, const char* name) {
    return std::string(name) + (environment(name) == nullptr ? " is not set" : " is empty");
}

} // namespace

DisplayProbe realDisplayProbe(Environment environment) {
    DisplayProbe probe;
    probe.xAnswers = [](const std::string& display) {
        xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
        // xcb_connect returns a connection object even on failure, so the error has to be asked
        // for, and the object is released in either case.
        const bool answers = xcb_connection_has_error(connection) == 0;
        xcb_disconnect(connection);
        return answers;
    };
    // The environment is captured by copy because the probe outlives this call.
    probe.waylandAnswers = [environment](const std::string& display) {
        // The compositor's socket, as libwayland-client finds it.
        std::string path = display;
        if (!display.starts_with('/')) {
            const std::string runtime = variable(environment, "XDG_RUNTIME_DIR");
            if (runtime.empty()) {
                return false;
            }
            path = runtime + "/" + display;
        }
        sockaddr_un address{};
        // A path as long as sun_path is refused too, leaving room for the terminating zero that
        // the zeroed address supplies.
        if (path.size() >= sizeof(address.sun_path)) {
            return false;
        }
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, path.size());
        const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (socket < 0) {
            return false;
        }
        const bool answers =
            ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
        ::close(socket);
        return answers;
    };
    return probe;
}

std::string missingGraphicalSession(const std::vector<std::string>& toolkitArguments,
                                    Environment environment, const DisplayProbe& probe) {
    std::string askedPlatforms = toolkitOption(toolkitArguments, "platform");
    if (askedPlatforms.empty()) {
        askedPlatforms = variable(environment, "QT_QPA_PLATFORM");
    }
    const std::vector<std::string> platforms = platformsAskedFor(askedPlatforms);
    bool wantsX = platforms.empty(); // Qt's choice: X11, or Wayland in a Wayland session
    bool wantsWayland = platforms.empty();
    for (const std::string& platform : platforms) {
        if (platform == "xcb") {
            wantsX = true;
        } else if (isWayland(platform)) {
            wantsWayland = true;
        } else {
            // A single such name in the list is enough to skip the probing, even beside "xcb".
            return {}; // offscreen, vnc, eglfs, …: Qt's own business
        }
    }

    std::string xDisplay = toolkitOption(toolkitArguments, "display");
    if (xDisplay.empty()) {
        xDisplay = variable(environment, "DISPLAY");
    }
    const std::string waylandDisplay = variable(environment, "WAYLAND_DISPLAY");

    std::vector<std::string> silent;
    // A display without a name is not probed and not counted as silent.
    if (wantsX && !xDisplay.empty()) {
        if (probe.xAnswers(xDisplay)) {
            return {};
        }
        silent.push_back("the X display " + xDisplay);
    }
    if (wantsWayland && !waylandDisplay.empty()) {
        if (probe.waylandAnswers(waylandDisplay)) {
            return {};
        }
        silent.push_back("the Wayland display " + waylandDisplay);
    }
    if (silent.size() == 2) {
        return "no graphical session (neither " + silent[0] + " nor " + silent[1] + " answers)";
    }
    // Only the silent display is mentioned, even if the other was wanted but had no name: with
    // DISPLAY ":0" dead and WAYLAND_DISPLAY unset, the text names the X display :0.
    if (silent.size() == 1) {
        return "no graphical session (" + silent[0] + " does not answer)";
    }
    // Nothing was silent, so every wanted display lacked a name. That is why unsetVariable may say
    // "is empty" for any variable that is set.
    if (wantsX && wantsWayland) {
        if (environment("DISPLAY") == nullptr && environment("WAYLAND_DISPLAY") == nullptr) {
            return "no graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        }
        return "no graphical session (" + unsetVariable(environment, "DISPLAY") + " and " +
               unsetVariable(environment, "WAYLAND_DISPLAY") + ")";
    }
    // Just one kind was wanted, which takes an explicit platform, so askedPlatforms is not empty
    // here.
    return "no graphical session for the platform " + askedPlatforms + " (" +
           unsetVariable(environment, wantsX ? "DISPLAY" : "WAYLAND_DISPLAY") + ")";
}

} // namespace sorviken::desktop
