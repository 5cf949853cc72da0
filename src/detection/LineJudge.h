#pragma once

// The judgement of one line: which words were typed on the wrong layout,
// and which way each of them is to be converted.
//
// A line is cut at white space into chunks. A chunk that looks technical
// (a path, an option, a name with digits or underscores) is kept as it is
// and takes no part in the judgement. The other chunks hold words, runs of
// characters that are letters on one layout or the other, and punctuation
// between them. Each word gets a cost for its Russian and for its English
// reading (LanguageModel.h); a pass over the line (Viterbi) then chooses a
// language for every word, where a change of language between neighbours
// costs extra and the reading as typed is preferred, so short words follow
// their sentence. Punctuation follows the word it stands by.

#include "CommandContext.h"
#include "Direction.h"
#include "LanguagePair.h"
#include "UserWords.h"
#include "WordChoice.h"
#include "WordReadingCache.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorviken::detection {

// A word as judged: where it stands (in characters of the line) and how
// its characters in [convertFrom, convertTo) are converted; the others,
// punctuation at its edges read as such, stay.
struct JudgedWord {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t convertFrom = 0;
    std::size_t convertTo = 0;
    Direction direction = Direction::None; // None: typed as meant
    bool aloneInChunk = false;             // no other word between its white space
    WordContext context = WordContext::None;
};

class LineJudge {
public:
    // A judge that remembers the readings of the words it has met judges
    // exactly as one that scores every word anew, only faster; the plain
    // one is the reference that the tests hold the other to.
    enum class Memory { RememberWords, ScoreEveryWord };
    // `userWords`, if given, must outlive the judge; so must `pair`, the
    // languages and keys it judges by.
    explicit LineJudge(Memory memory = Memory::RememberWords, const UserWords* userWords = nullptr,
                       const LanguagePair& pair = LanguagePair::designed());

    const LanguagePair& pair() const { return *pair_; }

    // Judges one line (a line break in it, if any, is white space). Bytes
    // that are not UTF-8 are kept and count as one character each.
    void judge(std::string_view line);

    const std::vector<JudgedWord>& words() const { return words_; }

    // The number of characters of the line, and the byte where character i
    // starts (i == characterCount(): the end).
    std::size_t characterCount() const { return characters_.size(); }
    std::size_t byteOffset(std::size_t character) const;

    // Appends the line with the judgement applied, from character `from`.
    void writeConverted(std::string& out, std::size_t from = 0) const;

    bool anyWordMistyped() const;

    // The user's words that it judges with, or nullptr.
    const UserWords* userWords() const { return userWords_; }

    // The readings of the words met so far, for a judge that reads lines
    // of them alone (QuickLineJudge); nullptr for a judge that scores
    // every word.
    WordReadingCache* rememberedWords() { return remembered_ ? &*remembered_ : nullptr; }

    // The Cyrillic and the English reading of one word (the bytes of a
    // run of word characters with a letter), scored alone, as its line
    // would score it unless it opens with [; the judgement of the last
    // line is gone after it.
    std::array<RememberedReading, 2> readingsOf(std::string_view word);

private:
    struct Character {
        char32_t code;        // kNotUtf8 for a byte that is no character
        std::uint32_t offset; // in bytes from the start of the line
        std::uint8_t length;  // in bytes
        std::uint8_t classes; // CharacterClasses.h
        bool is(std::uint8_t wanted) const { return (classes & wanted) != 0; }
    };

    void decode(std::string_view line);
    void cutChunks();
    void findWords(std::size_t begin, std::size_t end);
    void keepTechnicalChunk(std::size_t begin, std::size_t end);
    // Marks the word before a chunk that starts with a path as a command,
    // where it may be one (CommandContext.h).
    void markCommandBeforePath(std::size_t chunkBegin);
    void addPunctuation(std::size_t from, std::size_t to);
    void addWord(std::size_t from, std::size_t to);
    // Whether characters [from, to), none a letter, are keys that spell one
    // of the frequent words of a layout pair's language.
    bool keysSpellAFrequentWord(std::size_t from, std::size_t to);
    void chooseLanguages();
    void settlePunctuation();
    void scoreWord(std::size_t index);
    void scoreWordAnew(std::size_t index);
    // Word `index`'s readings as remembered: from its first character.
    std::array<RememberedReading, 2> rememberedOf(std::size_t index) const;
    std::string_view bytesOf(const JudgedWord& word) const;
    // Whether the word is 2 to 4 capitals from `first` to `last`, after
    // punctuation if any.
    bool looksLikeAbbreviation(std::size_t begin, std::size_t end, char32_t first,
                               char32_t last) const;
    bool looksLikeLatinCamelCase(std::size_t begin, std::size_t end) const;
    bool looksLikeOption(const JudgedWord& word) const;
    bool looksLikeNumberedName(const JudgedWord& word) const;
    void findLastClosingBracket();
    bool opensBracket(std::size_t character) const;

    const LanguagePair* pair_;
    std::string_view line_;
    std::vector<Character> characters_;
    std::vector<Direction> directions_; // for each character
    std::vector<JudgedWord> words_;

    // Each word's best reading in either language, for the pass.
    struct Reading {
        int cost;
        Direction direction;
        std::size_t convertFrom;
        std::size_t convertTo;
    };
    std::vector<Reading> readings_; // two per word: Russian, English
    std::vector<std::uint8_t> cameFrom_;
    std::vector<char32_t> scratch_;
    std::optional<WordReadingCache> remembered_;
    const UserWords* userWords_ = nullptr; // none: nullptr, or empty lists
    std::vector<std::size_t> wordPlaces_;  // each word's sets in remembered_
    std::size_t lastClosingBracket_ = 0;   // a character, or none (the largest size_t)
    bool prompt_ = false;                  // the line starts with a shell's prompt
    // The chunk's word written short on the US layout (n/t/), in
    // characters; none: abbreviationBegin_ is the largest size_t.
    std::size_t abbreviationBegin_ = 0;
    std::size_t abbreviationEnd_ = 0;

    std::vector<PunctuationRun> punctuation_;
};

} // namespace sorviken::detection
