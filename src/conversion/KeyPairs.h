#pragma once

#include "OneChar.h"

#include <array>
#include <cstddef>

namespace sorviken {

// The one table behind every conversion. Row k pairs what a key gives on the
// US English (QWERTY) layout with what the same key, with the same Shift
// state, gives on the Russian (ЙЦУКЕН) layout. Rows are numbered 1 to 48 and
// stored as element k - 1 of two parallel arrays. Their order matters: a
// lookup stops at the first row that matches, so where a character stands in
// both columns the earlier row wins. Every byte is Windows-1251.
inline constexpr std::size_t kKeyPairRows = 48;

inline constexpr std::array<OneChar, kKeyPairRows> EngKey = {
    // Letter rows of the keyboard, unshifted, left to right.
    oneChar('q'), oneChar('w'), oneChar('e'), oneChar('r'), oneChar('t'), //  1- 5
    oneChar('y'), oneChar('u'), oneChar('i'), oneChar('o'), oneChar('p'), //  6-10
    oneChar('['), oneChar(']'),                                           // 11-12
    oneChar('a'), oneChar('s'), oneChar('d'), oneChar('f'), oneChar('g'), // 13-17
    oneChar('h'), oneChar('j'), oneChar('k'), oneChar('l'), oneChar(';'), // 18-22
    oneChar('z'), oneChar('x'), oneChar('c'), oneChar('v'), oneChar('b'), // 23-27
    oneChar('n'), oneChar('m'), oneChar(','), oneChar('.'),               // 28-31
    // Slash, its shifted form, shifted 3 2 4 6 7 and shifted backslash.
    oneChar('/'), oneChar('?'), oneChar('#'), oneChar('@'), oneChar('$'), // 32-36
    oneChar('^'), oneChar('&'), oneChar('|'),                             // 37-39
    // Shifted keys whose Russian character is a capital, and the grave key.
    oneChar('{'), oneChar('}'), oneChar('"'), oneChar(':'), oneChar('<'), // 40-44
    oneChar('>'), oneChar('`'), oneChar('~'),                             // 45-47
    // The apostrophe key comes last, although its shifted form is row 42.
    oneChar('\''), // 48
};

inline constexpr std::array<OneChar, kKeyPairRows> RusKey = {
    oneChar(0xE9) /* й */, oneChar(0xF6) /* ц */, oneChar(0xF3) /* у */, //  1- 3
    oneChar(0xEA) /* к */, oneChar(0xE5) /* е */, oneChar(0xED) /* н */, //  4- 6
    oneChar(0xE3) /* г */, oneChar(0xF8) /* ш */, oneChar(0xF9) /* щ */, //  7- 9
    oneChar(0xE7) /* з */, oneChar(0xF5) /* х */, oneChar(0xFA) /* ъ */, // 10-12
    oneChar(0xF4) /* ф */, oneChar(0xFB) /* ы */, oneChar(0xE2) /* в */, // 13-15
    oneChar(0xE0) /* а */, oneChar(0xEF) /* п */, oneChar(0xF0) /* р */, // 16-18
    oneChar(0xEE) /* о */, oneChar(0xEB) /* л */, oneChar(0xE4) /* д */, // 19-21
    oneChar(0xE6) /* ж */, oneChar(0xFF) /* я */, oneChar(0xF7) /* ч */, // 22-24
    oneChar(0xF1) /* с */, oneChar(0xEC) /* м */, oneChar(0xE8) /* и */, // 25-27
    oneChar(0xF2) /* т */, oneChar(0xFC) /* ь */, oneChar(0xE1) /* б */, // 28-30
    oneChar(0xFE) /* ю */,                                               // 31
    oneChar('.'),          oneChar(','),          oneChar(0xB9) /* № */, // 32-34
    oneChar('"'),          oneChar(';'),          oneChar(':'),          // 35-37
    oneChar('?'),          oneChar('/'),                                 // 38-39
    oneChar(0xD5) /* Х */, oneChar(0xDA) /* Ъ */, oneChar(0xDD) /* Э */, // 40-42
    oneChar(0xC6) /* Ж */, oneChar(0xC1) /* Б */, oneChar(0xDE) /* Ю */, // 43-45
    oneChar(0xB8) /* ё */, oneChar(0xA8) /* Ё */,                        // 46-47
    oneChar(0xFD) /* э */,                                               // 48
};

} // namespace sorviken
