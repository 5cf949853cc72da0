#pragma once

// UTF-16 pages -> vector keys: the tables of the vector kernels, filled at
// compile time from the UTF-16 pages (see README.md).
//
// Of all characters, only three kinds ever change: ASCII, the two-byte
// characters with the lead byte D0 or D1 (U+0400..U+047F, where the Cyrillic
// letters lie), and № (E2 84 96). Every other byte, ill-formed or part of
// any other character, is written as it is (ChangingCharacters.h). The
// characters of the first two kinds get a key of one byte, so that a whole
// vector of them is looked up at once in a table of 256 entries: an ASCII
// byte is its own key; D0 xx has the key 0x80 + (xx & 0x3F), D1 xx the key
// 0xC0 + (xx & 0x3F).

#include "ChangingCharacters.h"
#include "Direction.h"
#include "Utf8.h"
#include "Windows1251BytesToUtf16Pages.h"

#include <array>
#include <cstdint>

namespace sorviken {

constexpr char16_t vectorKeyCharacter(int key) {
    if (key < 0x80) {
        return static_cast<char16_t>(key);
    }
    return static_cast<char16_t>(0x400 + (key - 0x80));
}

struct VectorTable {
    // The UTF-8 bytes of the converted character of each key: the first
    // byte, and the second one if the first is not ASCII. A first byte from
    // E0 up means three bytes (# becomes №), which a kernel writes itself or
    // leaves to the portable code.
    std::array<std::uint8_t, 256> firstByte{};
    std::array<std::uint8_t, 256> secondByte{};
    // What № becomes: itself, or one ASCII byte.
    std::uint8_t numeroSign = 0;
    bool convertsNumeroSign = false;
};

constexpr VectorTable buildVectorTable(Direction direction) {
    VectorTable table;
    for (int key = 0; key < 256; ++key) {
        char bytes[kMaxUtf8SequenceLength] = {};
        writeUtf8(convertUtf16Unit(direction, vectorKeyCharacter(key)), bytes);
        table.firstByte[key] = static_cast<std::uint8_t>(bytes[0]);
        table.secondByte[key] = static_cast<std::uint8_t>(bytes[1]);
    }
    table.convertsNumeroSign = numeroSignChanges(direction);
    table.numeroSign = static_cast<std::uint8_t>(convertUtf16Unit(direction, kNumeroSign));
    return table;
}

inline constexpr auto kVectorTables = forEachDirection(buildVectorTable);

// What each key's character becomes, as a key again: every character that
// changes becomes ASCII or a character of U+0400..U+047F, which have keys,
// except for the one ASCII character that becomes № (# in some directions),
// its "escape". Kernels that work on keys stop before the escape.
struct KeyConversion {
    std::array<std::uint8_t, 256> convertedKey{};
    int escape = -1; // the key whose character becomes №, or -1
};

constexpr int keyOf(char16_t c) {
    if (c < 0x80) {
        return c;
    }
    if (c >= 0x400 && c < 0x480) {
        return 0x80 + (c - 0x400);
    }
    return -1;
}

constexpr KeyConversion buildKeyConversion(Direction direction) {
    KeyConversion conversion;
    for (int key = 0; key < 256; ++key) {
        const char16_t converted = convertUtf16Unit(direction, vectorKeyCharacter(key));
        const int convertedKey = keyOf(converted);
        if (convertedKey < 0) {
            conversion.escape = key;
            conversion.convertedKey[key] = static_cast<std::uint8_t>(key);
        } else {
            conversion.convertedKey[key] = static_cast<std::uint8_t>(convertedKey);
        }
    }
    return conversion;
}

inline constexpr auto kKeyConversions = forEachDirection(buildKeyConversion);

// At most one key leaves the keys, an ASCII one, and it becomes №; the
// kernels rely on it.
static_assert([] {
    for (Direction d : kAllDirections) {
        int escapes = 0;
        for (int key = 0; key < 256; ++key) {
            const char16_t converted = convertUtf16Unit(d, vectorKeyCharacter(key));
            if (keyOf(converted) < 0) {
                ++escapes;
                if (key >= 0x80 || converted != kNumeroSign) {
                    return false;
                }
            }
        }
        if (escapes > 1 || (escapes == 1) != (kKeyConversions[directionIndex(d)].escape >= 0)) {
            return false;
        }
    }
    return true;
}());

} // namespace sorviken
