#pragma once

// The folder that holds the background program's socket and its lock: one
// that belongs to this user alone. A folder that someone else made, or can
// enter, would let them take the program's name or answer in its place.

#include "UserPaths.h"

#include <filesystem>
#include <string>

namespace sorviken::desktop {

// Empty when `path` is a folder itself (not a symbolic link), owned by this
// user and open to nobody else (mode 0700); otherwise the reason why not.
std::string whyNotPrivate(const std::filesystem::path& path);

struct RuntimeDirectory {
    std::filesystem::path path; // set when error is empty
    std::string error;
};

// $XDG_RUNTIME_DIR when it is private; otherwise `<temporaryRoot>/<app
// id>-<uid>`, made with mode 0700 where it is missing, when that one is
// private; otherwise an error naming both.
RuntimeDirectory privateRuntimeDirectory(Environment environment,
                                         const std::filesystem::path& temporaryRoot = "/tmp");

} // namespace sorviken::desktop
