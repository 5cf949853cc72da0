#pragma once

// The judgement of a line whose words have all been met before, read
// straight from its bytes. Real text repeats its words, so most lines of a
// long text are such lines: for them no table of characters is built and
// no word scored. The line is cut into chunks and words as LineJudge cuts
// it, each word hashed as it is found and its readings taken from the
// words remembered; the choice of languages and of the punctuation's
// direction are LineJudge's own (WordChoice.h). A word met for the first
// time is scored alone by LineJudge and remembered. Where a line needs
// more, a word whose reading depends on its line or a byte that is no
// UTF-8, the quick judge gives up and LineJudge judges the line.

#include "ByteClassMasks.h"
#include "Direction.h"
#include "LineJudge.h"
#include "LineRecords.h"
#include "WordChoice.h"
#include "WordReadingCache.h"
#include "WordWriting.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace sorviken::detection {

class QuickLineJudge {
public:
    // `scorer` scores the words met for the first time, and holds the
    // words remembered: it must be a judge that remembers words.
    explicit QuickLineJudge(LineJudge& scorer)
        : scorer_(scorer), remembered_(*scorer.rememberedWords()) {}

    // Judges one line as LineJudge does, where it can; false where it
    // cannot: a word that opens with [ (read with its line), a word longer
    // than kLongestWord characters, or a byte that is no UTF-8.
    bool judge(std::string_view line) {
        if (!cut(line)) {
            return false;
        }
        judgeCut();
        return true;
    }

    // judge in two steps: cut finds the line's chunks and words and asks
    // for their sets among the words remembered (false where the line is
    // not the quick judge's), judgeCut reads them and judges the line. A
    // stream cuts its next line before it judges the one before, so that
    // the sets have come in by then. The judge keeps a copy of the line.
    bool cut(std::string_view line);
    void judgeCut();

    // Appends the line with the judgement applied.
    void writeConverted(std::string& out) const;

private:
    // Positions are bytes of the line, which cut refuses beyond kLongestLine:
    // a line's words are written and read many times, so their record is
    // kept small.
    static constexpr std::size_t kLongestLine = std::numeric_limits<std::uint32_t>::max();
    // A reading counts the edges of what it converts in a byte each
    // (RememberedReading): a line with a longer word is LineJudge's.
    static constexpr std::size_t kLongestWord = std::numeric_limits<std::uint8_t>::max();
    struct Word {
        std::uint32_t begin;
        std::uint32_t end;
        std::uint32_t convertFrom;
        std::uint32_t convertTo;
        std::uint32_t characters;
        std::uint32_t place; // its sets in the words remembered
        char32_t first;
        Direction direction;
        // The whole of its chunk, white space or the line's edge on either
        // side: no option and no name with digits.
        bool wholeChunk;
        bool aloneInChunk; // no other word between its white space
        WordContext context;
    };

    bool cutChunks();
    void addWord(std::size_t begin, std::size_t end, std::size_t characters, char32_t first,
                 bool wholeChunk);
    bool takeChunkOfWordCharacters(std::size_t begin, std::size_t end);
    // Cuts the chunk at byte i, after white space if any, and moves i past
    // it; false where the quick judge cannot judge the line.
    bool cutChunkByCharacters(std::size_t& i);
    void keepTechnicalChunk(std::size_t begin, std::size_t tail, std::size_t end);
    // As LineJudge::markCommandBeforePath.
    void markCommandBeforePath(std::size_t chunkBegin);
    void addPunctuation(std::size_t from, std::size_t to);
    void readWords();
    bool looksLikeOption(const Word& word) const;
    bool looksLikeNumberedName(const Word& word) const;
    // What lies between converted words is copied this many bytes at once
    // where it is no longer: within the line's padding.
    static constexpr std::size_t kShortKept = 16;
    static_assert(kShortKept <= WordReadingCache::kPadding);
    // Each writes at `written` and returns where it stopped.
    char* writeConvertedWord(char* written, std::size_t from, std::size_t to,
                             Direction direction) const;
    char* writePunctuation(char* written, const PunctuationRun& run, Direction direction) const;

    WordWriter vectorWriter_ = vectorWordWriter(); // or nullptr
    LineJudge& scorer_;
    WordReadingCache& remembered_;
    std::string_view line_; // in padded_
    std::vector<char> padded_;
    ByteClassMasks masks_;
    std::size_t contentEnd_ = 0; // after the last chunk
    bool wordTooLong_ = false;   // longer than kLongestWord characters
    bool prompt_ = false;        // the line starts with a shell's prompt
    // Each word and each run of punctuation takes a byte of the line at
    // least, and no two share one: the line's length bounds them.
    LineRecords<Word> words_;
    LineRecords<PunctuationRun> punctuation_;
    LineRecords<Direction> punctuationDirections_;
    // Two per word, Russian and English, their edges in characters from
    // the word's first: as the words remembered hold them.
    std::vector<RememberedReading> readings_;
    std::vector<std::uint8_t> cameFrom_;
};

} // namespace sorviken::detection
