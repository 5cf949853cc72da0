#pragma once

// What the program tells the user on a terminal: every message is one line
// that starts with the program's name, as command-line programs do, so that
// it can be told apart in a session's log.

#include <string>
#include <string_view>

namespace sorviken::desktop {

inline constexpr std::string_view kMessagePrefix = "sorviken: ";

// "sorviken: " + message, for a message that goes elsewhere as well (the
// tray's balloon).
std::string messageText(std::string_view message);

// Writes the message as one line to standard error, where every message of
// the program goes: standard output carries only what was asked for (--help,
// --version).
void say(std::string_view message);

} // namespace sorviken::desktop
