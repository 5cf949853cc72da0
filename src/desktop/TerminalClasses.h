#pragma once

// Terminal emulators, recognised by their window's WM_CLASS. Ctrl+C in a
// terminal interrupts the program running in it, so the selection of a
// terminal is read from PRIMARY instead. Users add classes of their own,
// one a line, to ~/.config/<application id>/terminals, read by the rules of
// UserList.h.

#include "UserPaths.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sorviken::desktop {

// The classes known without any configuration.
const std::vector<std::string>& builtInTerminalClasses();

std::filesystem::path userTerminalListPath(Environment environment);

// The built-in classes and those of the user's list, if there is one. A
// list that cannot be read is warned about once and left out.
std::vector<std::string> terminalClasses(Environment environment);

// Reads a list in the user's format: one class a line, blanks and comments
// skipped, blanks around a name trimmed.
std::vector<std::string> readTerminalList(std::string_view text);

// Whether a window with this WM_CLASS instance and class names is a
// terminal: either name matches a listed class, ignoring case.
bool isTerminal(std::string_view instanceName, std::string_view className,
                const std::vector<std::string>& classes);

// The key that pastes in this terminal what a fix left there, for the
// message after it: the fix puts its conversion on both the clipboard and
// PRIMARY, so either of the usual keys will do. "Shift+Insert" for the
// terminals of xterm's line, where Ctrl+Shift+V pastes nothing;
// "Ctrl+Shift+V" for every other one.
std::string terminalPasteKey(std::string_view instanceName, std::string_view className);

} // namespace sorviken::desktop
