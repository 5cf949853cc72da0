#pragma once

// Where the program's files live for this user, after the XDG base
// directory rules: $XDG_CONFIG_HOME if it is set to an absolute path,
// otherwise ~/.config.

#include <filesystem>

namespace sorviken::desktop {

// getenv-like lookup, so that tests can give an environment of their own.
using Environment = const char* (*)(const char*);

// The process's own environment, as an Environment (std::getenv itself is
// not to be taken by address).
const char* processEnvironment(const char* name);

std::filesystem::path configHome(Environment environment);

} // namespace sorviken::desktop
