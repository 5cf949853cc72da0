#pragma once

// The tables of the vector path, filled at compile time from the UTF-16
// tables (which are generated from the walk).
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
#include "UnicodeConversion.h"
#include "Utf8.h"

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
    // E0 up means three bytes (# becomes №), which the vector path leaves to
    // the portable one.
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

inline constexpr std::array<VectorTable, kAllDirections.size()> kVectorTables = [] {
    std::array<VectorTable, kAllDirections.size()> tables{};
    for (Direction d : kAllDirections) {
        tables[directionIndex(d)] = buildVectorTable(d);
    }
    return tables;
}();

} // namespace sorviken
