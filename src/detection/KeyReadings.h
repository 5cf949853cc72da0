#pragma once

// What a character reads as on the other layout, looked up in tables that
// the core's per-direction conversion (convertCodePointByWalk) fills at
// compile time, so the detector converts exactly as --eng-rus and --rus-eng
// do. Only ASCII, the Cyrillic block and № can change; every other
// character reads as itself in both directions.

#include "Alphabets.h"
#include "Direction.h"
#include "UnicodeConversion.h"

#include <array>
#include <cstdint>

namespace sorviken::detection {

inline constexpr char32_t kCyrillicFirst = 0x0400;
inline constexpr char32_t kCyrillicEnd = 0x0460;
inline constexpr char32_t kNumeroSign = 0x2116;

struct DirectionTable {
    std::array<char32_t, 128> ascii{};
    std::array<char32_t, kCyrillicEnd - kCyrillicFirst> cyrillic{};
    char32_t numero = kNumeroSign;
};

constexpr DirectionTable buildDirectionTable(Direction direction) {
    DirectionTable table;
    for (char32_t c = 0; c < 128; ++c) {
        table.ascii[c] = convertCodePointByWalk(direction, c);
    }
    for (char32_t c = kCyrillicFirst; c < kCyrillicEnd; ++c) {
        table.cyrillic[c - kCyrillicFirst] = convertCodePointByWalk(direction, c);
    }
    table.numero = convertCodePointByWalk(direction, kNumeroSign);
    return table;
}

inline constexpr auto kDirectionTables = forEachDirection(buildDirectionTable);

constexpr char32_t convertCharacter(Direction direction, char32_t c) {
    const DirectionTable& table = kDirectionTables[directionIndex(direction)];
    if (c < 128) {
        return table.ascii[c];
    }
    if (c >= kCyrillicFirst && c < kCyrillicEnd) {
        return table.cyrillic[c - kCyrillicFirst];
    }
    return c == kNumeroSign ? table.numero : c;
}

constexpr bool isLetter(char32_t c) {
    return isRussianLetter(c) || isEnglishLetter(c);
}

// A character that can belong to a word: a letter as typed, or a key that
// gives a letter on the other layout (, . ; ' [ ] ` and their shifted forms
// are б ю ж э х ъ ё on the Russian one).
constexpr bool isWordCharacter(char32_t c) {
    return isLetter(c) || isRussianLetter(convertCharacter(Direction::EngRus, c));
}

} // namespace sorviken::detection
