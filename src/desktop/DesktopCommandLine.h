#pragma once

// The program's command line. Its own options are long ones, read by the
// rule of getopt_long: in any order, unambiguous abbreviations accepted
// (--fix → --fix-selection), an ambiguous one refused. The same option may
// be repeated when it means the same each time; two that contradict each
// other are refused. Single-dash arguments are Qt's own (-platform NAME,
// -style NAME, -name NAME, -reverse, …) and are left for Qt.

#include "Direction.h"

#include <string>
#include <vector>

namespace sorviken::desktop {

inline constexpr char kProgramName[] = "sorviken";
inline constexpr char kDefaultHotkey[] = "Pause";

struct DesktopRequest {
    enum class Action {
        OpenWindow,   // none of the options below: the window, as always
        FixSelection, // convert the focused program's selection in place
        Background,   // no window: a hotkey and a tray icon
        Settings,     // the settings window alone
        Pause,        // the running background program lets its key go
        Resume,       // and holds it again
        ShowHelp,     // the usage on standard output
        ShowVersion,  // the version on standard output
        Refuse,       // a wrong command line; see error
    };
    Action action = Action::OpenWindow;
    // For FixSelection, and for what the hotkey and the tray of Background
    // do: each word judged on its own unless a direction is given.
    Direction direction = Direction::Full;
    bool automatic = true;
    std::string hotkey = kDefaultHotkey; // for Background, in Qt's key-sequence form
    // For FixSelection and Background: whether a fix that converted text
    // leaves the keyboard on the layout the text was meant for.
    bool switchLayout = true;
    // Which of the choices above the command line gave: those override the
    // settings file for this run; the others come from it.
    bool directionGiven = false;
    bool hotkeyGiven = false;
    bool switchLayoutGiven = false;
    // What is not ours, in the order given: Qt's options and their values.
    std::vector<std::string> toolkitArguments;
    std::string error;
};

// The arguments without the program's name.
DesktopRequest readDesktopRequest(const std::vector<std::string>& arguments);
DesktopRequest readDesktopRequest(int argc, char** argv);

// The synopsis and a pointer to --help, for a refused command line.
std::string desktopUsage();
// What --help prints.
std::string desktopHelp();
// What --version prints.
std::string desktopVersion();

} // namespace sorviken::desktop
