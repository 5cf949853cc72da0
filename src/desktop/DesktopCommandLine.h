#pragma once

// The options that run the program on the desktop instead of opening its
// window: --fix-selection with a direction, and --background with a hotkey.
// Without any of them the program opens its window as it always has.

#include "Direction.h"

#include <string>
#include <vector>

namespace sorviken::desktop {

inline constexpr char kDefaultHotkey[] = "Pause";

struct DesktopRequest {
    enum class Action {
        OpenWindow,   // none of the options below: the window, as always
        FixSelection, // convert the focused program's selection in place
        Background,   // no window: a hotkey and a tray icon
        Refuse,       // a wrong combination of options; see error
    };
    Action action = Action::OpenWindow;
    Direction direction = Direction::Full; // for FixSelection
    std::string hotkey = kDefaultHotkey;   // for Background, in Qt's key-sequence form
    std::string error;
};

DesktopRequest readDesktopRequest(const std::vector<std::string>& arguments);
DesktopRequest readDesktopRequest(int argc, char** argv);

// The synopsis of the desktop options, for a refused command line.
std::string desktopUsage();

} // namespace sorviken::desktop
