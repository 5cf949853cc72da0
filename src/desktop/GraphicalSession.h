#pragma once

// Whether the window toolkit will find a display, asked before it starts:
// Qt ends a program that it cannot give a display with an abort and a core
// dump, where a command should say in one line what is missing.

#include "UserPaths.h"

#include <functional>
#include <string>
#include <vector>

namespace sorviken::desktop {

// Asks a display whether it answers, by its name as DISPLAY or
// WAYLAND_DISPLAY would give it.
struct DisplayProbe {
    std::function<bool(const std::string& display)> xAnswers;
    std::function<bool(const std::string& display)> waylandAnswers;
};

// Connects to each for real, and leaves again.
DisplayProbe realDisplayProbe(Environment environment);

// Why Qt would find no display, e.g. "no graphical session (neither DISPLAY
// nor WAYLAND_DISPLAY is set)"; empty when one answers, or when the platform
// asked for (-platform NAME, else QT_QPA_PLATFORM) is one that needs none,
// such as offscreen. `toolkitArguments` are Qt's options.
std::string missingGraphicalSession(const std::vector<std::string>& toolkitArguments,
                                    Environment environment, const DisplayProbe& probe);

} // namespace sorviken::desktop
