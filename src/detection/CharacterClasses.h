#pragma once

// What the judgement asks of a character, answered once when the line is
// decoded: a table for ASCII and the Cyrillic block, where every character
// that matters stands, filled at compile time from the plain predicates.

#include "KeyReadings.h"

#include <array>
#include <cstdint>

namespace sorviken::detection {

constexpr bool isSpace(char32_t c) {
    return c == U' ' || (c >= U'\t' && c <= U'\r') || c == 0xA0 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

constexpr bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// Characters that join the parts of paths, addresses and identifiers.
constexpr bool isTechnicalJoiner(char32_t c) {
    switch (c) {
    case U'/':
    case U'\\':
    case U'_':
    case U'=':
    case U'@':
    case U'#':
    case U'$':
    case U'%':
    case U'^':
    case U'&':
    case U'*':
    case U'+':
        return true;
    default:
        return false;
    }
}

constexpr bool startsTechnically(char32_t c) {
    return c == U'-' || c == U'/' || c == U'\\';
}

// Marks that open a quotation or a bracket before a word or an option.
constexpr bool isOpeningMark(char32_t c) {
    return c == U'«' || c == U'"' || c == U'\'' || c == U'(' || c == U'[' || c == U'{' ||
           c == U'<' || c == 0x201C || c == 0x201E;
}

// The classes of a character, as bits.
inline constexpr std::uint8_t kSpace = 1 << 0;
inline constexpr std::uint8_t kRussianLetter = 1 << 1;
inline constexpr std::uint8_t kEnglishLetter = 1 << 2;
inline constexpr std::uint8_t kWordCharacter = 1 << 3;
inline constexpr std::uint8_t kDigit = 1 << 4;
inline constexpr std::uint8_t kTechnicalJoiner = 1 << 5;
inline constexpr std::uint8_t kStartsTechnically = 1 << 6;
inline constexpr std::uint8_t kLetter = kRussianLetter | kEnglishLetter;

constexpr std::uint8_t classesByPredicates(char32_t c) {
    return static_cast<std::uint8_t>(
        (isSpace(c) ? kSpace : 0) | (isRussianLetter(c) ? kRussianLetter : 0) |
        (isEnglishLetter(c) ? kEnglishLetter : 0) | (isWordCharacter(c) ? kWordCharacter : 0) |
        (isDigit(c) ? kDigit : 0) | (isTechnicalJoiner(c) ? kTechnicalJoiner : 0) |
        (startsTechnically(c) ? kStartsTechnically : 0));
}

inline constexpr auto kClassesBelowCyrillicEnd = [] {
    std::array<std::uint8_t, kCyrillicEnd> table{};
    for (char32_t c = 0; c < kCyrillicEnd; ++c) {
        table[c] = classesByPredicates(c);
    }
    return table;
}();

// Beyond the table only spaces count: no letter, word character, digit or
// joiner stands there.
constexpr std::uint8_t classesOf(char32_t c) {
    if (c < kCyrillicEnd) {
        return kClassesBelowCyrillicEnd[c];
    }
    return isSpace(c) ? kSpace : 0;
}

// What the quick judge (QuickLineJudge) takes for granted when it reads a
// run of word characters at once: every letter is a word character, no
// digit or joiner is one, and every word character beyond ASCII is a
// letter, so that the keys of letters at a word's edges take a byte each,
// and lies in U+0400..U+047F, two bytes in UTF-8 that start with D0 or D1.
constexpr bool wordCharactersAreAsTheQuickJudgeReadsThem() {
    for (char32_t c = 0; c < kCyrillicEnd; ++c) {
        const std::uint8_t classes = classesByPredicates(c);
        const bool word = classes & kWordCharacter;
        if (((classes & kLetter) && !word) || (word && (classes & (kDigit | kTechnicalJoiner))) ||
            (word && c >= 0x80 && !(classes & kLetter)) ||
            (word && c >= 0x80 && (c < 0x400 || c >= 0x480))) {
            return false;
        }
    }
    return true;
}
static_assert(wordCharactersAreAsTheQuickJudgeReadsThem());

static_assert(classesOf(kNumeroSign) == classesByPredicates(kNumeroSign));
static_assert(classesOf(0x3000) == classesByPredicates(0x3000));

} // namespace sorviken::detection
