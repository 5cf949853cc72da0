#pragma once

// The lists a user keeps in the program's configuration folder (terminal
// classes, copy and paste keys), read by the rules of UserListFile.h, and
// their warnings, said once.

#include "UserListFile.h"

#include <string>

namespace sorviken::desktop {

using detection::kMaxUserListBytes;
using detection::readUserListFile;
using detection::UserListLine;
using detection::userListLines;

// Says the message (Messages.h) the first time only, so
// that a program that reads a list at every fix warns about it once.
void warnOnce(const std::string& message);

} // namespace sorviken::desktop
