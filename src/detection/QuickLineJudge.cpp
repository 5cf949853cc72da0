#include "QuickLineJudge.h"

#include "Abbreviations.h"
#include "ByteClassMasks.h"
#include "CharacterClasses.h"
#include "KeyReadings.h"
#include "Utf8.h"
#include "WordWriting.h"

#include <array>
#include <cstring>

namespace sorviken::detection {

namespace {

// LineJudge's limits that the cutting needs, the same numbers.
constexpr std::size_t kShortestNumberedWord = 4;
constexpr std::size_t kLongestOption = 4;
constexpr std::size_t kLongestNumberedName = 3;

struct Decoded {
    char32_t code;
    std::size_t length;
    std::uint8_t classes;
    bool character; // false: a byte that is no UTF-8
};

// The classes of every character of two bytes in UTF-8 (below U+0800).
inline constexpr auto kClassesOfTwoBytes = [] {
    std::array<std::uint8_t, 0x800> table{};
    for (char32_t c = 0; c < 0x800; ++c) {
        table[c] = classesOf(c);
    }
    return table;
}();

Decoded decodeLongerAt(std::string_view line, std::size_t at) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(line.data()) + at;
    const Utf8Sequence s = readUtf8Sequence(p, p + (line.size() - at));
    if (s.kind != Utf8Sequence::Kind::Character) {
        return {0, 1, 0, false};
    }
    return {s.codePoint, s.length, classesOf(s.codePoint), true};
}

// The character at byte `at` of `line` (which must hold one there): ASCII
// and two bytes (Cyrillic) read here, in line, the rest by the reader.
inline Decoded decodeAt(std::string_view line, std::size_t at) {
    const auto byte = static_cast<std::uint8_t>(line[at]);
    if (byte < 0x80) {
        return {byte, 1, kClassesBelowCyrillicEnd[byte], true};
    }
    if (byte >= 0xC2 && byte < 0xE0 && at + 1 < line.size()) {
        const auto next = static_cast<std::uint8_t>(line[at + 1]);
        if (isUtf8Continuation(next)) {
            const char32_t code = (char32_t{byte} & 0x1F) << 6 | (next & 0x3F);
            return {code, 2, kClassesOfTwoBytes[code], true};
        }
    }
    return decodeLongerAt(line, at);
}

// The classes of the character that ends just before byte `at`.
std::uint8_t classesBefore(std::string_view line, std::size_t at) {
    std::size_t start = at - 1;
    while (start > 0 && at - start < kMaxUtf8SequenceLength &&
           isUtf8Continuation(static_cast<std::uint8_t>(line[start]))) {
        --start;
    }
    const Decoded d = decodeAt(line, start);
    return d.character && start + d.length == at ? d.classes : 0;
}

} // namespace

bool QuickLineJudge::cut(std::string_view line) {
    if (line.size() > kLongestLine) {
        return false;
    }
    // The line's own copy, with room after it for the words' loads of a
    // fixed size (WordReadingCache::kPadding); it grows only, so its room
    // is cleared once.
    if (padded_.size() < line.size() + WordReadingCache::kPadding) {
        padded_.resize(line.size() + WordReadingCache::kPadding);
    }
    if (!line.empty()) {
        std::memcpy(padded_.data(), line.data(), line.size());
    }
    line_ = std::string_view(padded_.data(), line.size());
    words_.startLine(line.size());
    punctuation_.startLine(line.size());
    wordTooLong_ = false;
    prompt_ = startsWithPrompt(line_);
    // A word too long for its reading's edges may be dropped again with a
    // technical chunk; the line is left to LineJudge all the same.
    return cutChunks() && !wordTooLong_;
}

void QuickLineJudge::judgeCut() {
    readWords();
    const auto saysNothing = [&](std::size_t w) {
        return !words_[w].wholeChunk &&
               (looksLikeOption(words_[w]) || looksLikeNumberedName(words_[w]));
    };
    const auto hyphenBefore = [&](std::size_t w) {
        const std::size_t begin = words_[w].begin;
        return words_[w - 1].end + 1 == begin && line_[begin - 1] == '-';
    };
    const auto charactersOf = [&](std::size_t w) { return words_[w].characters; };
    const auto aloneInChunk = [&](std::size_t w) { return words_[w].aloneInChunk; };
    const auto contextOf = [&](std::size_t w) {
        return prompt_ && isEnglishLetter(words_[w].first) ? WordContext::Code : words_[w].context;
    };
    detection::chooseLanguages(
        readings_, words_.size(), saysNothing, hyphenBefore, charactersOf, aloneInChunk, contextOf,
        cameFrom_, [&](std::size_t w, std::size_t state) {
            const RememberedReading& chosen = readings_[2 * w + state];
            Word& word = words_[w];
            word.direction = chosen.direction;
            // The characters kept at a word's edges are keys of letters
            // on the other layout, all of them ASCII: a byte each.
            word.convertFrom = word.begin + std::uint32_t{chosen.convertFrom};
            word.convertTo = chosen.direction == Direction::None
                                 ? word.convertFrom
                                 : word.end - (word.characters - chosen.convertTo);
        });
    const auto directionOf = [&](std::size_t w) { return words_[w].direction; };
    const auto typedLatin = [&](std::size_t w) {
        return isEnglishLetter(words_[w].first) || !isRussianLetter(words_[w].first);
    };
    punctuationDirections_.startLine(punctuation_.size());
    for (const PunctuationRun& p : punctuation_) {
        punctuationDirections_.push_back(
            punctuationDirection(p, words_.size(), directionOf, typedLatin));
    }
}

inline void QuickLineJudge::addWord(std::size_t begin, std::size_t end, std::size_t characters,
                                    char32_t first, bool wholeChunk) {
    const std::uint32_t place = WordReadingCache::placeOfPadded(line_.data() + begin, end - begin);
    remembered_.prefetch(place, end - begin);
    wordTooLong_ = wordTooLong_ || characters > kLongestWord;
    // Within kLongestLine, which cut holds the line to.
    const auto at = [](std::size_t position) { return static_cast<std::uint32_t>(position); };
    // As LineJudge::findWords: a name called (keyctl(2)) is code.
    const bool called = first < 0x80 && isEnglishLetter(first) && callsAt(line_, end);
    words_.push_back({at(begin), at(end), at(begin), at(begin), at(characters), place, first,
                      Direction::None, wholeChunk, wholeChunk,
                      called ? WordContext::Code : WordContext::None});
}

// In line in cutChunks, its one caller, once for each chunk of most lines.
inline bool QuickLineJudge::takeChunkOfWordCharacters(std::size_t begin, std::size_t end) {
    // As cutChunkByCharacters reads such a chunk: no digit, joiner or mark
    // that starts a path stands in it, so it is never technical, and it is
    // one word if it has a letter, or else punctuation (, . ; alone).
    contentEnd_ = end;
    // Its characters are its bytes but the second bytes of Russian letters,
    // counted only where there are any.
    const bool russian = anyIn<&ByteClassBlock::russianSecond>(masks_, begin, end);
    if (!russian && !anyIn<&ByteClassBlock::latin>(masks_, begin, end)) {
        addPunctuation(begin, end);
        return true;
    }
    const std::size_t seconds =
        russian ? countIn<&ByteClassBlock::russianSecond>(masks_, begin, end) : 0;
    const auto byte = static_cast<std::uint8_t>(line_[begin]);
    const char32_t first =
        byte < 0x80 ? char32_t{byte} : (char32_t{byte} & 0x1F) << 6 | (line_[begin + 1] & 0x3F);
    if (first == U'[') {
        return false; // a bracket or х: LineJudge reads it with the line
    }
    addWord(begin, end, end - begin - seconds, first, true);
    return true;
}

bool QuickLineJudge::cutChunks() {
    // LineJudge::cutChunks and LineJudge::findWords in one pass over the
    // line. Its bytes are classified many at a time first: most chunks are
    // a word and nothing else, which the masks find whole; the others are
    // read character by character.
    classifyBytes(line_, masks_);
    const std::size_t n = line_.size();
    std::size_t i = 0;
    contentEnd_ = 0;
    for (;;) {
        i = firstNonSpace(masks_, i, n);
        if (i == n) {
            break;
        }
        const std::size_t end = firstNonWord(masks_, i);
        if (end == n || isSpaceByte(masks_, end)) {
            if (!takeChunkOfWordCharacters(i, end)) {
                return false;
            }
            i = end;
        } else if (!cutChunkByCharacters(i)) {
            return false;
        }
    }

    findNeighbours(punctuation_, words_);
    return true;
}

bool QuickLineJudge::cutChunkByCharacters(std::size_t& i) {
    // One chunk, after the white space before it if any: see
    // LineJudge::cutChunks for why each mark makes a chunk technical. The
    // words and punctuation of a chunk are found as it is read, and dropped
    // again if it turns out to be a technical chunk in Latin letters.
    const std::size_t n = line_.size();
    Decoded d = decodeAt(line_, i);
    while (d.classes & kSpace) {
        i += d.length;
        if (i == n) {
            return true;
        }
        d = decodeAt(line_, i);
    }
    if (!d.character) {
        return false;
    }
    const std::size_t begin = i;
    const std::size_t wordsBefore = words_.size();
    const std::size_t punctuationBefore = punctuation_.size();
    const std::uint8_t firstClasses = d.classes;
    bool technical = false;
    bool wordSeen = false;
    bool joinerAfterWord = false;
    bool latin = false;
    bool numbered = false;
    bool bracketWord = false;
    std::size_t letterRun = 0;
    std::uint8_t previous = 0;
    char32_t last = 0;
    std::size_t tail = begin; // after the last letter, digit or word character

    // The run being read: of word characters (a word, or punctuation
    // where it has no letter), or of other characters (punctuation).
    std::size_t runBegin = begin;
    bool runOfWordCharacters = (d.classes & kWordCharacter) != 0;
    bool runHasLetter = false;
    std::size_t runCharacters = 0;
    char32_t runFirst = d.code;
    const auto endRun = [&](std::size_t runEnd) {
        if (!runOfWordCharacters || !runHasLetter) {
            addPunctuation(runBegin, runEnd);
            return;
        }
        bracketWord = bracketWord || runFirst == U'[';
        addWord(runBegin, runEnd, runCharacters, runFirst, false);
    };

    const auto startRun = [&](bool ofWordCharacters) {
        if (ofWordCharacters != runOfWordCharacters) {
            endRun(i);
            runBegin = i;
            runOfWordCharacters = ofWordCharacters;
            runHasLetter = false;
            runCharacters = 0;
            runFirst = d.code;
        }
    };
    for (;;) {
        const std::uint8_t c = d.classes;
        if (c & kWordCharacter) {
            // A run of word characters at once: no digit or joiner
            // stands in it (CharacterClasses.h), so what a character
            // tells the cutting, the run tells as a whole.
            startRun(true);
            technical = technical || joinerAfterWord;
            wordSeen = true;
            std::uint8_t seen = d.classes;
            std::size_t count = 1;
            i += d.length;
            // Word characters are ASCII or of two bytes (CharacterClasses.h):
            // their classes read straight from the bytes, and only the
            // character after the run decoded in full.
            while (i < n) {
                const auto byte = static_cast<std::uint8_t>(line_[i]);
                std::uint8_t classes = 0;
                std::size_t length = 1;
                if (byte < 0x80) {
                    classes = kClassesBelowCyrillicEnd[byte];
                } else if ((byte & 0xFE) == 0xD0 && i + 1 < n &&
                           isUtf8Continuation(static_cast<std::uint8_t>(line_[i + 1]))) {
                    classes = kClassesOfTwoBytes[(byte & 0x1F) << 6 | (line_[i + 1] & 0x3F)];
                    length = 2;
                }
                if (!(classes & kWordCharacter)) {
                    break;
                }
                seen |= classes;
                ++count;
                i += length;
            }
            if (i < n) {
                d = decodeAt(line_, i);
                if (!d.character) {
                    return false;
                }
            }
            runHasLetter = runHasLetter || (seen & kLetter);
            runCharacters += count;
            letterRun += count;
            latin = latin || (seen & kEnglishLetter);
            if (seen & kLetter) {
                technical = technical || numbered;
            }
            previous = kWordCharacter;
            last = 0; // no + or #
            tail = i;
            if (i == n || (d.classes & kSpace)) {
                break;
            }
            continue;
        }
        startRun(false);
        if (c & kDigit) {
            if (previous & kWordCharacter) {
                numbered = true;
                technical = technical || letterRun < kShortestNumberedWord;
            }
            if (!technical && i + 1 < n) {
                const Decoded next = decodeAt(line_, i + 1);
                technical = next.character && (next.classes & kLetter);
            }
        }
        letterRun = 0;
        joinerAfterWord = joinerAfterWord || ((c & kTechnicalJoiner) && wordSeen);
        previous = c;
        last = d.code;
        i += d.length;
        if (c & kDigit) {
            tail = i;
        }
        if (i == n) {
            break;
        }
        d = decodeAt(line_, i);
        if (!d.character) {
            return false;
        }
        if (d.classes & kSpace) {
            break;
        }
    }
    endRun(i);
    const std::size_t end = i;
    contentEnd_ = end;

    if (latin) {
        // A word written short typed on the US layout (n/t/) is LineJudge's
        // to cut: a word with slashes in it.
        std::size_t start = begin;
        Decoded atStart = decodeAt(line_, start);
        while (start + atStart.length < end && isOpeningMark(atStart.code)) {
            start += atStart.length;
            atStart = decodeAt(line_, start);
        }
        if (mistypedAbbreviationLength(line_.substr(start, end - start)) > 0) {
            return false;
        }
    }
    if (latin && !technical) {
        technical =
            joinerAfterWord && (last == U'+' || last == U'#') && (firstClasses & kEnglishLetter);
    }
    if (latin && !technical) {
        std::size_t start = begin;
        Decoded atStart = decodeAt(line_, start);
        while (start + atStart.length < end && isOpeningMark(atStart.code)) {
            start += atStart.length;
            atStart = decodeAt(line_, start);
        }
        const bool hasSecond = start + atStart.length < end;
        const Decoded second =
            hasSecond ? decodeAt(line_, start + atStart.length) : Decoded{U' ', 1, kSpace, true};
        technical = ((atStart.classes & kStartsTechnically) &&
                     (second.classes & (kWordCharacter | kStartsTechnically))) ||
                    (atStart.code == U'~' && second.code == U'/');
    }
    if (!technical || !latin) {
        if (bracketWord) {
            return false; // a bracket or х: LineJudge reads it with the line
        }
        if (words_.size() == wordsBefore + 1) {
            words_[wordsBefore].aloneInChunk = true;
        }
    } else {
        words_.truncate(wordsBefore);
        punctuation_.truncate(punctuationBefore);
        markCommandBeforePath(begin);
        keepTechnicalChunk(begin, tail, end);
    }
    return true;
}

void QuickLineJudge::markCommandBeforePath(std::size_t chunkBegin) {
    if (words_.empty() || !startsPath(line_, chunkBegin)) {
        return;
    }
    Word& before = words_.back();
    const bool startsChunk = before.begin == 0 || (classesBefore(line_, before.begin) & kSpace);
    if (before.aloneInChunk && blanksBetween(line_, before.end, chunkBegin) &&
        isShortLatinWord(line_.substr(before.begin, before.end - before.begin)) && startsChunk &&
        before.context == WordContext::None) {
        before.context = WordContext::BeforePath;
    }
}

void QuickLineJudge::addPunctuation(std::size_t from, std::size_t to) {
    if (!punctuation_.empty() && punctuation_.back().end == from) {
        punctuation_.back().end = to;
    } else {
        punctuation_.push_back({from, to, kNoWord, kNoWord, false, false});
    }
}

void QuickLineJudge::keepTechnicalChunk(std::size_t begin, std::size_t tail, std::size_t end) {
    // As LineJudge::keepTechnicalChunk: the sentence's punctuation after an
    // option or a name, unless a slash right after it may end a path.
    if (tail == begin || tail == end) {
        return;
    }
    const std::string_view chunk = line_.substr(begin, tail - begin);
    if (chunk.find('/') != std::string_view::npos && line_[tail] == '/') {
        return;
    }
    addPunctuation(tail, end);
}

void QuickLineJudge::readWords() {
    // Read once all the words are found, so that their sets, asked for as
    // each word was found, have come in meanwhile. A word not remembered
    // is scored alone and remembered.
    readings_.resize(2 * words_.size());
    RememberedReading* readings = readings_.data();
    for (const Word& word : words_) {
        const std::string_view bytes = line_.substr(word.begin, word.end - word.begin);
        if (!remembered_.findPadded(bytes, word.place, readings)) {
            const std::array<RememberedReading, 2> scored = scorer_.readingsOf(bytes);
            remembered_.remember(bytes, word.place, scored);
            readings[0] = scored[0];
            readings[1] = scored[1];
        }
        readings += 2;
    }
}

bool QuickLineJudge::looksLikeOption(const Word& word) const {
    // As LineJudge::looksLikeOption: one or two hyphens that start the
    // chunk, then a few letters.
    std::size_t k = word.begin;
    std::size_t hyphens = 0;
    while (k > 0 && line_[k - 1] == '-' && hyphens < 3) {
        --k;
        ++hyphens;
    }
    return hyphens >= 1 && hyphens <= 2 && (k == 0 || (classesBefore(line_, k) & kSpace)) &&
           word.characters <= kLongestOption;
}

bool QuickLineJudge::looksLikeNumberedName(const Word& word) const {
    // As LineJudge::looksLikeNumberedName; a digit takes a byte.
    const auto isDigitAt = [&](std::size_t at) { return line_[at] >= '0' && line_[at] <= '9'; };
    return word.characters <= kLongestNumberedName &&
           ((word.begin > 0 && isDigitAt(word.begin - 1)) ||
            (word.end < line_.size() && isDigitAt(word.end)));
}

// In line in writeConverted, its one caller, once for each converted word.
inline char* QuickLineJudge::writeConvertedWord(char* written, std::size_t from, std::size_t to,
                                                Direction direction) const {
    // A word's characters are word characters, as WordWriter takes them;
    // the room after the output takes four bytes more (writeConverted).
    const char* const word = line_.data() + from;
    if (vectorWriter_ != nullptr) {
        return vectorWriter_(written, word, to - from, direction);
    }
    return writeWordOneByOne(written, word, to - from, direction);
}

char* QuickLineJudge::writePunctuation(char* written, const PunctuationRun& run,
                                       Direction direction) const {
    const bool endsLine = run.end >= contentEnd_;
    for (std::size_t i = run.begin; i < run.end;) {
        const Decoded d = decodeAt(line_, i);
        const std::uint8_t before = i > 0 ? classesBefore(line_, i) : 0;
        const std::uint8_t after =
            i + d.length < line_.size() ? decodeAt(line_, i + d.length).classes : 0;
        if (punctuationConverts(direction, d.code, endsLine) &&
            !numberSignOfAName(d.code, before, after)) {
            written += writeUtf8(convertCharacter(direction, d.code), written);
        } else {
            std::memcpy(written, line_.data() + i, d.length);
            written += d.length;
        }
        i += d.length;
    }
    return written;
}

void QuickLineJudge::writeConverted(std::string& out) const {
    // The words and the runs of punctuation in the order of the line; what
    // lies between them, and what they keep, goes over as its bytes. A
    // character converted takes at most three bytes for each of its own (#
    // becomes №), and the last is copied as four: the line is written into
    // the string's room straight, which is cut to fit after.
    // The vectors and the line are read through pointers of their own: the
    // bytes written could be the judge's own for all the compiler knows,
    // and it would read each again after every write.
    const std::size_t at = out.size();
    out.resize(at + 3 * line_.size() + 4 + kShortKept);
    char* written = out.data() + at;
    const char* const line = line_.data();
    const auto keep = [&](std::size_t from, std::size_t to) {
        // Mostly a space or two between words: copied as kShortKept bytes
        // at once, of which the length counts; the line's padding and the
        // room left after the output hold the rest.
        if (to - from <= kShortKept) {
            std::memcpy(written, line + from, kShortKept);
        } else {
            std::memcpy(written, line + from, to - from);
        }
        written += to - from;
    };
    std::size_t copied = 0;
    const Word* word = words_.data();
    const Word* const wordsEnd = word + words_.size();
    const PunctuationRun* run = punctuation_.data();
    const PunctuationRun* const runsEnd = run + punctuation_.size();
    const Direction* runDirection = punctuationDirections_.data();
    while (word != wordsEnd || run != runsEnd) {
        if (run == runsEnd || (word != wordsEnd && word->begin < run->begin)) {
            const Word& current = *word++;
            if (current.direction != Direction::None) {
                keep(copied, current.convertFrom);
                written = writeConvertedWord(written, current.convertFrom, current.convertTo,
                                             current.direction);
                copied = current.convertTo;
            }
            continue;
        }
        const Direction direction = *runDirection++;
        const PunctuationRun& current = *run++;
        if (direction != Direction::None) {
            keep(copied, current.begin);
            written = writePunctuation(written, current, direction);
            copied = current.end;
        }
    }
    keep(copied, line_.size());
    out.resize(static_cast<std::size_t>(written - out.data()));
}

} // namespace sorviken::detection
