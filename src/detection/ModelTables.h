#pragma once

// The language model's tables, generated at build time from Debian's word
// lists by generator/ModelGenerator.cpp (see Alphabets.h for the symbols):
// Russian and English in one file, Ukrainian and Belarusian each in its
// own.

#include "Alphabets.h"

#include <cstddef>
#include <cstdint>

namespace sorviken::detection {

// The cost of symbol c after symbols a b, at index (a * N + b) * N + c, in
// eighths of a bit; a word starts after two edges and ends with one.
extern const std::uint8_t
    kRussianTrigramCosts[kRussianSymbolCount * kRussianSymbolCount * kRussianSymbolCount];
extern const std::uint8_t
    kEnglishTrigramCosts[kEnglishSymbolCount * kEnglishSymbolCount * kEnglishSymbolCount];
extern const std::uint8_t
    kUkrainianTrigramCosts[kUkrainianSymbolCount * kUkrainianSymbolCount * kUkrainianSymbolCount];
extern const std::uint8_t kBelarusianTrigramCosts[kBelarusianSymbolCount * kBelarusianSymbolCount *
                                                  kBelarusianSymbolCount];

// A short word of the lexicon: its packed symbols (see packSymbol) and
// whether it is one of the frequent words (tier 0) or only known to the
// dictionary (tier 1). Sorted by `packed`.
struct LexiconEntry {
    std::uint32_t packed;
    std::uint8_t tier;
};

extern const LexiconEntry kRussianLexicon[];
extern const std::size_t kRussianLexiconSize;
extern const LexiconEntry kEnglishLexicon[];
extern const std::size_t kEnglishLexiconSize;
extern const LexiconEntry kUkrainianLexicon[];
extern const std::size_t kUkrainianLexiconSize;
extern const LexiconEntry kBelarusianLexicon[];
extern const std::size_t kBelarusianLexiconSize;

} // namespace sorviken::detection
