#pragma once

// Conversion of Unicode characters: a character with a Windows-1251 byte is
// converted through that byte and mapped back; any other character, and in
// UTF-16 every surrogate, passes unchanged.

#include "Direction.h"
#include "WalkToWindows1251Bytes.h"
#include "Windows1251.h"
#include "Windows1251BytesToUtf16Pages.h"

#include <cstdint>
#include <span>

namespace sorviken {

// The definition: one code point through Windows-1251 and the walk.
constexpr char32_t convertCodePointByWalk(Direction direction, char32_t c) {
    const auto byte = toWindows1251(c);
    if (!byte) {
        return c;
    }
    const auto converted = fromWindows1251(convertByteByWalk(direction, *byte));
    return converted ? char32_t{*converted} : c;
}

// Converts UTF-16 text in place; its length in code units never changes.
void convertUtf16(Direction direction, std::span<char16_t> text);

} // namespace sorviken
