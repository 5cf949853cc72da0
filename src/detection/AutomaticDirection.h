#pragma once

// The automatic direction: each word converted the way it was mistyped,
// or kept where it was typed as meant (see LineJudge.h for the judgement).
// Lines are judged each on its own; line ends and every character that is
// not converted stay as they are. Each takes the user's own words
// (UserWords.h), or none, and the pair of languages and layouts to judge
// by (LanguagePair.h), the designed one unless named.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "LanguagePair.h"
#include "UserWords.h"

namespace sorviken::detection {

// The text with every word that looks mistyped converted.
std::string convertAutomatically(std::string_view text, const UserWords* userWords = nullptr,
                                 const LanguagePair& pair = LanguagePair::designed());

// Whether any word of the text looks mistyped. A fix asked for by the user
// converts the whole text in full direction where none does, so that the
// request always changes something.
bool anyWordMistyped(std::string_view text, const UserWords* userWords = nullptr,
                     const LanguagePair& pair = LanguagePair::designed());

// The words just before the caret that look mistyped: the last run of such
// words in `line`, the text before the caret on its line. The run starts at
// its first word and reaches the end of the line; it is empty (nullopt)
// where the last word of the line looks typed as meant.
struct TrailingRun {
    std::size_t byteOffset = 0;      // where the run starts in `line`
    std::size_t characterOffset = 0; // the same, in characters
    std::size_t characterCount = 0;  // characters from there to the end of the line
    std::string replacement;         // what the run becomes
};
std::optional<TrailingRun>
findTrailingMistypedRun(std::string_view line, const UserWords* userWords = nullptr,
                        const LanguagePair& pair = LanguagePair::designed());

} // namespace sorviken::detection
