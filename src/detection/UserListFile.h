#pragma once

// The lists a user keeps in the program's configuration folder (words the
// automatic direction keeps or knows, terminal classes, copy and paste
// keys), read by the same rules: a regular file of at most 1 MB, one entry
// a line, '#' at the start of a line or after a blank starting a comment.
// Anything else there (a pipe, a device, a folder, a huge file) is ignored
// with a warning, so that no such file can hang or crash the program.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorviken::detection {

inline constexpr std::size_t kMaxUserListBytes = std::size_t{1} << 20;

// The file's text. Nothing when there is no file (with `warning` empty) or
// when it cannot or may not be read (with `warning` saying why, naming the
// file).
std::optional<std::string> readUserListFile(const std::filesystem::path& path,
                                            std::string& warning);

struct UserListLine {
    int number = 0;        // counted from 1, for messages
    std::string_view text; // without its comment and the blanks around it
};

// The lines of a list that hold something, in order. The views point into
// `text`.
std::vector<UserListLine> userListLines(std::string_view text);

} // namespace sorviken::detection
