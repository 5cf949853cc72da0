#pragma once

// The letters the language model knows, one alphabet for each language, as
// small numbers ("symbols"). The model generator and the detector share
// these definitions, so a table built by one is read the same way by the
// other. Capitals map to the symbol of their small letter. Russian and
// English are the designed pair's; Ukrainian and Belarusian are told apart
// from English on their own layout pairs (LanguagePair.h).

#include <cstdint>
#include <string_view>

namespace sorviken::detection {

enum class Language : std::uint8_t { Russian, English, Ukrainian, Belarusian };

// а..я are 0..31 and ё is 32; 33 marks the edge of a word.
inline constexpr int kRussianSymbolCount = 34;
// a..z are 0..25 and the apostrophe (don't) is 26; 27 marks the edge.
inline constexpr int kEnglishSymbolCount = 28;

// The Ukrainian and the Belarusian letters in their alphabet's order, then
// the apostrophe, which stands inside words (м'ясо, сям'я), and the edge.
inline constexpr std::u32string_view kUkrainianLetters = U"абвгґдеєжзиіїйклмнопрстуфхцчшщьюя";
inline constexpr std::u32string_view kBelarusianLetters = U"абвгдеёжзійклмнопрстуўфхцчшыьэюя";
inline constexpr int kUkrainianSymbolCount = static_cast<int>(kUkrainianLetters.size()) + 2;
inline constexpr int kBelarusianSymbolCount = static_cast<int>(kBelarusianLetters.size()) + 2;

constexpr int symbolCount(Language language) {
    switch (language) {
    case Language::Russian:
        return kRussianSymbolCount;
    case Language::English:
        return kEnglishSymbolCount;
    case Language::Ukrainian:
        return kUkrainianSymbolCount;
    case Language::Belarusian:
        return kBelarusianSymbolCount;
    }
    return kEnglishSymbolCount;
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

// The small letter of a Cyrillic capital, of the basic block and of the
// extended one (Ґ, Ў are 0x0490, 0x040E); any other character as it is.
constexpr char32_t smallCyrillic(char32_t c) {
    if (c >= 0x0410 && c <= 0x042F) {
        return c + 0x20;
    }
    if (c >= 0x0400 && c <= 0x040F) {
        return c + 0x50;
    }
    if (c >= 0x0460 && c < 0x0500 && c % 2 == 0) {
        return c + 1;
    }
    return c;
}

constexpr bool isCyrillicCapital(char32_t c) {
    return smallCyrillic(c) != c;
}

// The apostrophes a Ukrainian or Belarusian word is written with: the
// typewriter's, the modifier letter (Shift and the key left of 1 on the
// Ukrainian layout) and the typographic one.
constexpr bool isCyrillicApostrophe(char32_t c) {
    return c == U'\'' || c == 0x02BC || c == 0x2019;
}

// A letter's symbol in an alphabet of `letters`, the apostrophe's after
// them.
constexpr int symbolIn(std::u32string_view letters, char32_t c) {
    if (isCyrillicApostrophe(c)) {
        return static_cast<int>(letters.size());
    }
    const std::size_t found = letters.find(smallCyrillic(c));
    return found == std::u32string_view::npos ? kNoSymbol : static_cast<int>(found);
}

// The apostrophe's symbol, in the alphabets that hold one.
constexpr int apostropheSymbol(Language language) {
    return language == Language::English ? 26 : symbolCount(language) - 2;
}

constexpr bool isRussianLetter(char32_t c) {
    return russianSymbol(c) != kNoSymbol;
}

constexpr bool isEnglishLetter(char32_t c) {
    return c != U'\'' && englishSymbol(c) != kNoSymbol;
}

constexpr int symbolOf(Language language, char32_t c) {
    switch (language) {
    case Language::Russian:
        return russianSymbol(c);
    case Language::English:
        return englishSymbol(c);
    case Language::Ukrainian:
        return c < 0x80 && c != U'\'' ? kNoSymbol : symbolIn(kUkrainianLetters, c);
    case Language::Belarusian:
        return c < 0x80 && c != U'\'' ? kNoSymbol : symbolIn(kBelarusianLetters, c);
    }
    return kNoSymbol;
}

// A letter of `language`: a symbol of its alphabet other than the
// apostrophe, which is no letter alone.
constexpr bool isLetterOf(Language language, char32_t c) {
    return !isCyrillicApostrophe(c) && c != U'\'' && symbolOf(language, c) != kNoSymbol;
}

// A short word packed into 32 bits, for the lexicon: each symbol as a digit
// 1..(count - 1) in base `count`, so lengths differ in value too. Six
// symbols fit for every alphabet (35^6 < 2^32).
inline constexpr int kMaxPackedLength = 6;
static_assert(static_cast<unsigned long long>(kUkrainianSymbolCount) * kUkrainianSymbolCount *
                  kUkrainianSymbolCount * kUkrainianSymbolCount * kUkrainianSymbolCount *
                  kUkrainianSymbolCount <
              (1ULL << 32));

constexpr std::uint32_t packSymbol(Language language, std::uint32_t packed, int symbol) {
    return packed * static_cast<std::uint32_t>(symbolCount(language)) +
           static_cast<std::uint32_t>(symbol + 1);
}

// The costs of the model are in eighths of a bit: -log2(p) * 8, rounded.
inline constexpr int kCostUnitsPerBit = 8;

} // namespace sorviken::detection
