#pragma once

// Why KWin refused the fix the protocols it keeps for programs it knows:
// KWin 5.27 lends its fake input and its window list only to a program
// whose installed desktop entry lists them in X-KDE-Wayland-Interfaces,
// and finds that entry by the absolute path that starts its Exec, compared
// with the running program's. A refusal is then the missing entry, not a
// compositor that lacks the protocols, and the user is told which entry
// would lend them.

#include <string>
#include <vector>

namespace sorviken::desktop::wayland {

// The folders where desktop entries are looked for, most personal first:
// $XDG_DATA_HOME (or ~/.local/share) and each of $XDG_DATA_DIRS (or
// /usr/local/share:/usr/share), each with applications/ added.
std::vector<std::string> applicationFolders();

// What the user is told where KWin did not lend `refused` (interface
// names) to the program at `executable` (its resolved path): which
// entries in `folders` start their Exec with it and what they lack, or
// that none does, and what to install.
std::string kwinRefusalMessage(const std::vector<std::string>& refused,
                               const std::string& executable,
                               const std::vector<std::string>& folders);

} // namespace sorviken::desktop::wayland
