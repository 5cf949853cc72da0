#pragma once

// The text encodings that selections use: UTF-8, and Latin-1 for STRING.

#include <cstdint>
#include <optional>
#include <string>

namespace fakes {

std::string utf8FromCodePoint(std::uint32_t code);

// The Latin-1 bytes of a UTF-8 text; none when a character lies beyond
// U+00FF or the text is not UTF-8.
std::optional<std::string> latin1FromUtf8(const std::string& utf8);

// The text without its last character (a whole UTF-8 sequence).
std::string withoutLastCharacter(std::string text);

} // namespace fakes
