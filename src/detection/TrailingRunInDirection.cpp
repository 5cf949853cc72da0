/*
 * Splits the text before the caret into words in one forward pass, then walks those words
 * backwards, converting the letters of each one at a time, until a word fails the test. The run
 * starts at the last word that passed, and its text up to the end of the line is converted in a
 * single call. The result gives the run's start in bytes, next to counts in characters.
 */
#include "TrailingRunInDirection.h"

#include "CharacterClasses.h"
#include "KeyReadings.h"
#include "Utf8.h"
#include "Utf8Conversion.h"

#include <vector>

namespace sorviken::detection {

namespace {

// A word of another script, or one letter that stays (a Cyrillic word
// under ENG -> RUS), was not typed on the wrong layout.
bool directionChangesWord(Direction direction, std::string_view word, const LanguagePair& pair) {
    bool anyLetter = false;
    const auto* p = reinterpret_cast<const std::uint8_t*>(word.data());
    const auto* end = p + word.size();
    while (p < end) {
        const Utf8Sequence sequence = readUtf8Sequence(p, end);
        const char32_t c = sequence.codePoint;
        const bool letter = pair.isDesigned() ? isLetter(c) : pair.isLetter(c);
        // An unreadable sequence rejects the word, and so does a non-ASCII character that is no
        // letter here. Other ASCII characters pass without counting as letters.
        if (sequence.kind != Utf8Sequence::Kind::Character || (c >= 0x80 && !letter)) {
            return false;
        }
        if (letter) {
            anyLetter = true;
            const std::string_view character(reinterpret_cast<const char*>(p), sequence.length);
            if (pair.convertText(direction, character) == character) {
                return false;
            }
        }
        p += sequence.length;
    }
    return anyLetter;
}

} // namespace

std::optional<TrailingRun> findTrailingRunInDirection(Direction direction, std::string_view line,
                                                      const LanguagePair& pair) {
    // The words of the line, split where the judgement splits them.
    struct Word {
        std::size_t start, end;
    };
    std::vector<Word> words;
    const auto* first = reinterpret_cast<const std::uint8_t*>(line.data());
    const auto* end = first + line.size();
    for (const auto* p = first; p < end;) {
        const Utf8Sequence sequence = readUtf8Sequence(p, end);
        const bool space =
            sequence.kind == Utf8Sequence::Kind::Character && isSpace(sequence.codePoint);
        const auto at = static_cast<std::size_t>(p - first);
        // A word opens where the last one's end lies short of this position: in "ab cd" the space
        // leaves that end at 2, so the c at 3 opens a new word. Bytes that are not valid UTF-8
        // belong to words.
        if (!space && (words.empty() || words.back().end != at)) {
            words.push_back({at, at});
        }
        p += sequence.length;
        if (!space) {
            words.back().end = static_cast<std::size_t>(p - first);
        }
    }
    // The line's size stands for no run, since a word starts on a byte before it.
    std::size_t runStart = line.size();
    for (auto word = words.rbegin(); word != words.rend(); ++word) {
        if (!directionChangesWord(direction, line.substr(word->start, word->end - word->start),
                                  pair)) {
            break;
        }
        runStart = word->start;
    }
    if (runStart == line.size()) {
        return std::nullopt;
    }
    const std::string_view run = line.substr(runStart);
    return TrailingRun{runStart, countUtf8Characters(line.substr(0, runStart)),
                       countUtf8Characters(run), pair.convertText(direction, run)};
}

} // namespace sorviken::detection
