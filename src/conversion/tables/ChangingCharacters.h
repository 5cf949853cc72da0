#pragma once

// Which characters the conversion can change at all, as the fast paths rely
// on it: a byte of any other character, or an ill-formed byte, is written as
// it is. Checked at compile time against the tables.

#include "Direction.h"
#include "Windows1251.h"
#include "Windows1251BytesToUtf16Pages.h"

namespace sorviken {

inline constexpr char16_t kNumeroSign = u'№';

// Only characters with a Windows-1251 byte can change; of them, only ASCII,
// the two-byte characters and № do, and № only into ASCII.
static_assert([] {
    for (Direction d : kAllDirections) {
        for (int byte = 0; byte < 256; ++byte) {
            const auto c = fromWindows1251(static_cast<std::uint8_t>(byte));
            if (!c || convertUtf16Unit(d, *c) == *c) {
                continue;
            }
            const bool oneOrTwoBytes = *c < 0x800;
            const bool numeroIntoAscii = *c == kNumeroSign && convertUtf16Unit(d, *c) < 0x80;
            if (!oneOrTwoBytes && !numeroIntoAscii) {
                return false;
            }
        }
    }
    return true;
}());

constexpr bool numeroSignChanges(Direction direction) {
    return convertUtf16Unit(direction, kNumeroSign) != kNumeroSign;
}

// Of the two-byte characters, only those of U+0400..U+047F (the Cyrillic
// block, with Ё and ё) can change.
static_assert([] {
    for (Direction d : kAllDirections) {
        for (char16_t c = 0x80; c < 0x800; ++c) {
            if ((c < 0x400 || c >= 0x480) && convertUtf16Unit(d, c) != c) {
                return false;
            }
        }
    }
    return true;
}());

} // namespace sorviken
