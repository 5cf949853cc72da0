#pragma once

// The entry that starts the program in the background when the user logs
// in: ~/.config/autostart/<application id>.desktop, written and removed
// from the tray menu.

#include "UserPaths.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sorviken::desktop {

std::filesystem::path autostartEntryPath(Environment environment);

// The text of the entry that runs `command` (the program and its
// arguments), each argument quoted as the desktop entry format requires.
// Nothing, with `error` set, when an argument holds what an entry cannot:
// bytes that are not UTF-8, or a control character other than tab, line
// feed and carriage return.
std::optional<std::string> autostartEntryText(const std::vector<std::string>& command,
                                              std::string& error);

// One argument in the Exec key's quoting, before the key's own escapes.
std::string quoteExecArgument(const std::string& argument);

bool autostartEnabled(Environment environment);
// Writes or removes the entry; false with `error` set when that fails.
bool setAutostartEnabled(Environment environment, bool enabled,
                         const std::vector<std::string>& command, std::string& error);

} // namespace sorviken::desktop
