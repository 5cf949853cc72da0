#pragma once

// Replacing a file of the user's whole: the new contents go to a temporary
// file of its own in the same folder, which is synced and renamed over the
// old one, so a reader sees either the old file or the complete new one,
// also after a crash.

#include <filesystem>
#include <string>
#include <string_view>

namespace sorviken::desktop {

// Writes `contents` to `path` with mode 0644. A link at `path` is replaced,
// not followed. False with `error` set when that fails; then `path` is as
// it was and no temporary file is left.
bool replaceFileContents(const std::filesystem::path& path, std::string_view contents,
                         std::string& error);

} // namespace sorviken::desktop
