#pragma once

// The letters the language model knows, one alphabet for each language, as
// small numbers ("symbols"). The model generator and the detector share
// these definitions, so a table built by one is read the same way by the
// other. Capitals map to the symbol of their small letter.

#include <cstdint>

namespace sorviken::detection {

enum class Language : std::uint8_t { Russian, English };

// а..я are 0..31 and ё is 32; 33 marks the edge of a word.
inline constexpr int kRussianSymbolCount = 34;
// a..z are 0..25 and the apostrophe (don't) is 26; 27 marks the edge.
inline constexpr int kEnglishSymbolCount = 28;

constexpr int symbolCount(Language language) {
    return language == Language::Russian ? kRussianSymbolCount : kEnglishSymbolCount;
}

constexpr int edgeSymbol(Language language) {
    return symbolCount(language) - 1;
}

inline constexpr int kNoSymbol = -1;

constexpr int russianSymbol(char32_t c) {
    if (c >= U'а' && c <= U'я') {
        return static_cast<int>(c - U'а');
    }
    if (c >= U'А' && c <= U'Я') {
        return static_cast<int>(c - U'А');
    }
    if (c == U'ё' || c == U'Ё') {
        return 32;
    }
    return kNoSymbol;
}

constexpr int englishSymbol(char32_t c) {
    if (c >= U'a' && c <= U'z') {
        return static_cast<int>(c - U'a');
    }
    if (c >= U'A' && c <= U'Z') {
        return static_cast<int>(c - U'A');
    }
    if (c == U'\'') {
        return 26;
    }
    return kNoSymbol;
}

constexpr bool isRussianLetter(char32_t c) {
    return russianSymbol(c) != kNoSymbol;
}

constexpr bool isEnglishLetter(char32_t c) {
    return c != U'\'' && englishSymbol(c) != kNoSymbol;
}

constexpr int symbolOf(Language language, char32_t c) {
    return language == Language::Russian ? russianSymbol(c) : englishSymbol(c);
}

// A short word packed into 32 bits, for the lexicon: each symbol as a digit
// 1..(count - 1) in base `count`, so lengths differ in value too. Six
// symbols fit for both alphabets (34^6 < 2^32).
inline constexpr int kMaxPackedLength = 6;

constexpr std::uint32_t packSymbol(Language language, std::uint32_t packed, int symbol) {
    return packed * static_cast<std::uint32_t>(symbolCount(language)) +
           static_cast<std::uint32_t>(symbol + 1);
}

// The costs of the model are in eighths of a bit: -log2(p) * 8, rounded.
inline constexpr int kCostUnitsPerBit = 8;

} // namespace sorviken::detection
