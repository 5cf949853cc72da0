#pragma once

// Where the user's word lists for the automatic direction are read from:
// the program's folder in $XDG_CONFIG_HOME if that is set to an absolute
// path, otherwise in ~/.config, as the desktop side reads its lists.

#include "UserWords.h"

#include <filesystem>

namespace sorviken::cli {

std::filesystem::path userWordsFolder();

// The user's lists, each list that is refused said on standard error.
detection::UserWords readUserWordsOrWarn();

} // namespace sorviken::cli
