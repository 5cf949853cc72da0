#pragma once

// How likely a reading of a word is in English or in the pair's Cyrillic
// language (Russian, or Ukrainian, Belarusian: LanguagePair.h): the cost, in
// eighths of a bit, of spelling its letters with the generated trigrams,
// adjusted for short words by the lexicon, plus the cost of the punctuation
// at its edges.

#include "Alphabets.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace sorviken::detection {

struct ReadingCost {
    Language language;
    int cost;
};

// The cost of one reading: `text` as it would be written, letters of one
// alphabet, English or `cyrillic`, with punctuation at the edges. No cost
// for text with no letter, or with letters of both alphabets.
std::optional<ReadingCost> readingCost(const char32_t* text, std::size_t size,
                                       Language cyrillic = Language::Russian);

// The cost of text that holds punctuation only, read as trailing
// punctuation; nullopt if it holds a letter (of English or `cyrillic`).
std::optional<int> punctuationCost(const char32_t* text, std::size_t size,
                                   Language cyrillic = Language::Russian);

// The cost of one run of letters (a, b, c as symbols of `language`), with
// the lexicon's adjustment; exposed for the model's own tests.
int spellingCost(Language language, const int* symbols, std::size_t size);

// Whether `text`, letters of `language` only, is one of the lexicon's
// frequent words.
bool isFrequentWord(Language language, const char32_t* text, std::size_t size);

// Whether a word of symbols is in the lexicon: 0 a frequent word, 1 a
// short word of the dictionary, nullopt neither.
std::optional<int> lexiconTier(Language language, const int* symbols, std::size_t size);

} // namespace sorviken::detection
