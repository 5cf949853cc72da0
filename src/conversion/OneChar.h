#pragma once

#include <cstdint>

namespace sorviken {

// A one-character string of Windows-1251 text: a length of 1 and one byte.
// Two of them are equal when their lengths and bytes are equal, so a match
// in the key table is exact equality of the byte, never case-insensitive.
struct OneChar {
    std::uint8_t length = 1;
    std::uint8_t byte = 0;

    friend constexpr bool operator==(const OneChar&, const OneChar&) = default;
};

constexpr OneChar oneChar(std::uint8_t byte) {
    return OneChar{1, byte};
}

} // namespace sorviken
