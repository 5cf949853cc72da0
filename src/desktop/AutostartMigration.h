#pragma once

// Autostart entries of earlier versions ran the background program with
// its options (--hotkey KEYS, a direction, --no-layout-switch), which would
// override the settings file at every login. Such an entry's choices move
// into the settings file, where it does not say otherwise already, and the
// entry is written again with --background alone.

#include "UserPaths.h"

#include <string>
#include <vector>

namespace sorviken::desktop {

// The arguments of a desktop entry's Exec value, its escapes and quoting
// undone; empty where it is not one the format allows.
std::vector<std::string> execArguments(const std::string& execValue);

// Moves the options of the user's autostart entry, if it has any, into the
// settings file and rewrites the entry to run `program` --background.
// Returns what it did, for the log; empty when there was nothing to do, and
// a reason when it could not (then the entry and the file are as they were).
std::string moveAutostartOptionsToSettings(Environment environment, const std::string& program);

} // namespace sorviken::desktop
