#include "LineJudge.h"

#include "Abbreviations.h"
#include "CharacterClasses.h"
#include "KeyReadings.h"
#include "LanguageModel.h"
#include "Utf8.h"
#include "WordChoice.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace sorviken::detection {

namespace {

// Punctuation kept as typed at the edge of a converted word: the layout
// changed inside the word, which is rare.
constexpr int kLayoutChangeInWordCost = bits(6);
// The same on a layout pair beyond the designed one: its model, made from
// expanded dictionaries alone, knows fewer of the forms that end in the
// letters of those keys (паміж, засіб, існує), and would rather keep the
// key as punctuation.
constexpr int kLayoutChangeInWordCostOfAPair = bits(14);
// A word of letters read as punctuation alone, beyond the punctuation's
// own cost.
constexpr int kLetterReadAsPunctuationCost = bits(10);
// A word of the user's list of words, as its reading's spelling.
constexpr int kUserWordCost = bits(7);
// The least difference of cost, which decides a tie.
constexpr int kTieBreak = 1;
// A short word in Latin capitals read as a mistyped Russian word.
constexpr int kAbbreviationConvertedCost = bits(20);
constexpr std::size_t kLongestAbbreviation = 4;
// The fewest letters of a word that digits after it only number.
constexpr std::size_t kShortestNumberedWord = 4;
// The most letters of a name with digits whose letters say nothing (r14).
constexpr std::size_t kLongestNumberedName = 3;

constexpr char32_t kNotUtf8 = 0xFFFFFFFF;
constexpr std::size_t kNone = kNoWord;

// The pair's Cyrillic language first, English second.
constexpr std::size_t languageIndex(Language language) {
    return language == Language::English ? 1 : 0;
}

} // namespace

LineJudge::LineJudge(Memory memory, const UserWords* userWords, const LanguagePair& pair)
    : pair_(&pair), userWords_(userWords != nullptr && !userWords->empty() ? userWords : nullptr) {
    if (memory == Memory::RememberWords) {
        remembered_.emplace();
    }
}

void LineJudge::judge(std::string_view line) {
    line_ = line;
    decode(line);
    directions_.assign(characters_.size(), Direction::None);
    words_.clear();
    punctuation_.clear();
    readings_.clear();
    wordPlaces_.clear();
    findLastClosingBracket();
    prompt_ = startsWithPrompt(line);
    cutChunks();
    // Scored once all the words are found, so that the sets of the words
    // remembered, asked for as each word was found, have come in meanwhile.
    for (std::size_t w = 0; w < words_.size(); ++w) {
        scoreWord(w);
    }
    chooseLanguages();
    settlePunctuation();
}

std::size_t LineJudge::byteOffset(std::size_t character) const {
    return character < characters_.size() ? characters_[character].offset : line_.size();
}

void LineJudge::decode(std::string_view line) {
    // Sized for the most characters first, so that filling it checks no
    // capacity, then cut to the characters found.
    characters_.resize(line.size());
    Character* out = characters_.data();
    const auto* begin = reinterpret_cast<const std::uint8_t*>(line.data());
    const auto* end = begin + line.size();
    for (const auto* p = begin; p < end;) {
        const auto offset = static_cast<std::uint32_t>(p - begin);
        if (*p < 0x80) {
            *out++ = {*p, offset, 1, pair_->classes(*p)};
            ++p;
            continue;
        }
        const Utf8Sequence s = readUtf8Sequence(p, end);
        if (s.kind == Utf8Sequence::Kind::Character) {
            *out++ = {s.codePoint, offset, static_cast<std::uint8_t>(s.length),
                      pair_->classes(s.codePoint)};
            p += s.length;
        } else {
            *out++ = {kNotUtf8, offset, 1, 0};
            ++p;
        }
    }
    characters_.resize(static_cast<std::size_t>(out - characters_.data()));
}

void LineJudge::cutChunks() {
    const std::size_t n = characters_.size();
    std::size_t i = 0;
    while (i < n) {
        while (i < n && characters_[i].is(kSpace)) {
            ++i;
        }
        // A technical chunk: letters and digits side by side (utf8, x86),
        // an option or a path (--full, /etc, ~/), or a joiner between word
        // characters (a/b, snake_case, user@host). One pass finds its end
        // and all of these.
        const std::size_t begin = i;
        bool technical = false;
        bool wordSeen = false;
        bool joinerAfterWord = false;
        // An option or a path typed on the Russian layout (--куаукутсу) is
        // mistyped like any other word; one in Latin letters is kept.
        bool latin = false;
        // Digits after a word of some length only number it (строке2,
        // python3); after a few letters or before letters they make a name
        // (utf8, x86, 3d).
        bool numbered = false;
        std::size_t letterRun = 0;
        std::uint8_t previous = 0;
        while (i < n && !characters_[i].is(kSpace)) {
            const std::uint8_t c = characters_[i].classes;
            if (c & kDigit) {
                if (previous & kWordCharacter) {
                    numbered = true;
                    technical = technical || letterRun < kShortestNumberedWord;
                }
                technical = technical || (i + 1 < n && characters_[i + 1].is(kLetter));
            }
            if (c & kLetter) {
                technical = technical || numbered; // xfce4-find
            }
            // A word's run counts the keys of letters too: yf,jhf1 is набора1.
            letterRun = (c & kWordCharacter) ? letterRun + 1 : 0;
            if (c & kWordCharacter) {
                technical = technical || joinerAfterWord;
                wordSeen = true;
            }
            joinerAfterWord = joinerAfterWord || ((c & kTechnicalJoiner) && wordSeen);
            latin = latin || (c & kEnglishLetter);
            previous = c;
            ++i;
        }
        if (begin == i) {
            continue;
        }
        // A name that ends in + or # (C++, GTK+, C#).
        const char32_t last = characters_[i - 1].code;
        technical = technical || (joinerAfterWord && (last == U'+' || last == U'#') &&
                                  characters_[begin].is(kEnglishLetter));
        // An option or a path may stand in quotes or brackets: «-f», [-e], (-C).
        std::size_t start = begin;
        while (start + 1 < i && isOpeningMark(characters_[start].code)) {
            ++start;
        }
        const char32_t second = i - start >= 2 ? characters_[start + 1].code : U' ';
        const std::uint8_t secondClasses = i - start >= 2 ? characters_[start + 1].classes : kSpace;
        technical = technical ||
                    (characters_[start].is(kStartsTechnically) &&
                     (secondClasses & (kWordCharacter | kStartsTechnically))) ||
                    (characters_[start].code == U'~' && second == U'/');
        // A word written short typed on the US layout (n/t/ for т.е.) is
        // one word, however its slashes look; its keys are ASCII, a
        // character each.
        abbreviationBegin_ = kNone;
        if (latin && pair_->isDesigned()) {
            const std::size_t from = byteOffset(start);
            if (const std::size_t length =
                    mistypedAbbreviationLength(line_.substr(from, byteOffset(i) - from))) {
                technical = false;
                abbreviationBegin_ = start;
                abbreviationEnd_ = start + length;
            }
        }
        if (!technical || !latin) {
            findWords(begin, i);
        } else {
            markCommandBeforePath(begin);
            keepTechnicalChunk(begin, i);
        }
    }

    findNeighbours(punctuation_, words_);
}

void LineJudge::markCommandBeforePath(std::size_t chunkBegin) {
    // A short Latin word alone in the chunk right before a path.
    if (words_.empty() || !startsPath(line_, byteOffset(chunkBegin))) {
        return;
    }
    JudgedWord& before = words_.back();
    const bool chunkEndsWithWord =
        blanksBetween(line_, byteOffset(before.end), byteOffset(chunkBegin));
    if (before.aloneInChunk && chunkEndsWithWord && isShortLatinWord(bytesOf(before)) &&
        (before.begin == 0 || characters_[before.begin - 1].is(kSpace)) &&
        before.context == WordContext::None) {
        before.context = WordContext::BeforePath;
    }
}

void LineJudge::addPunctuation(std::size_t from, std::size_t to) {
    if (!punctuation_.empty() && punctuation_.back().end == from) {
        punctuation_.back().end = to;
    } else {
        punctuation_.push_back({from, to, kNone, kNone, false, false});
    }
}

void LineJudge::keepTechnicalChunk(std::size_t begin, std::size_t end) {
    // The sentence's punctuation after an option or a name was typed with
    // the sentence (--length/ for --length. in mistyped Russian), so it is
    // settled with the words around it; the chunk itself stays.
    std::size_t tail = end;
    bool slashInside = false;
    while (tail > begin && !characters_[tail - 1].is(kLetter | kDigit | kWordCharacter)) {
        --tail;
    }
    for (std::size_t k = begin; k < tail; ++k) {
        slashInside = slashInside || characters_[k].code == U'/';
    }
    if (tail == begin || tail == end) {
        return;
    }
    // A slash right after a path's last part ends the path as often as a
    // sentence; after a closing mark (`url`/, (cpu/mmu)/) it is the
    // sentence's.
    if (slashInside && characters_[tail].code == U'/') {
        return;
    }
    addPunctuation(tail, end);
}

void LineJudge::findWords(std::size_t begin, std::size_t end) {
    const std::size_t wordsBefore = words_.size();
    std::size_t i = begin;
    while (i < end) {
        const std::size_t from = i;
        if (from == abbreviationBegin_) {
            i = abbreviationEnd_;
            addWord(from, i);
            continue;
        }
        if (!characters_[i].is(kWordCharacter)) {
            while (i < end && !characters_[i].is(kWordCharacter)) {
                ++i;
            }
            addPunctuation(from, i);
            continue;
        }
        bool letter = false;
        while (i < end && characters_[i].is(kWordCharacter)) {
            letter = letter || characters_[i].is(kLetter);
            ++i;
        }
        // Keys such as , . ; standing alone are punctuation, not a word,
        // unless they are the whole chunk and spell one of the commonest
        // words of a layout pair's language (' is є, ]] is її on the
        // Ukrainian layout).
        if (!letter && !(from == begin && i == end && keysSpellAFrequentWord(from, i))) {
            addPunctuation(from, i);
            continue;
        }
        addWord(from, i);
    }
    if (words_.size() == wordsBefore + 1) {
        words_.back().aloneInChunk = true;
    }
}

bool LineJudge::keysSpellAFrequentWord(std::size_t from, std::size_t to) {
    // The designed pair's such keys spell х, ъ, б, ж, э, ю, ё, which alone
    // are punctuation far more often than a word.
    if (pair_->isDesigned() || to - from > static_cast<std::size_t>(kMaxPackedLength)) {
        return false;
    }
    // Closing brackets after an opening one close it ([[ test ]]).
    for (std::size_t k = 0; k < from; ++k) {
        if (characters_[k].code == U'[' || characters_[k].code == U'{') {
            for (std::size_t j = from; j < to; ++j) {
                if (characters_[j].code == U']' || characters_[j].code == U'}') {
                    return false;
                }
            }
            break;
        }
    }
    scratch_.clear();
    for (std::size_t k = from; k < to; ++k) {
        scratch_.push_back(pair_->convert(Direction::EngRus, characters_[k].code));
        if (!pair_->isCyrillicLetter(scratch_.back())) {
            return false;
        }
    }
    return isFrequentWord(pair_->cyrillic(), scratch_.data(), scratch_.size());
}

void LineJudge::addWord(std::size_t from, std::size_t to) {
    // A name called (keyctl(2)) is code.
    const bool called = characters_[from].is(kEnglishLetter) && callsAt(line_, byteOffset(to));
    words_.push_back({from, to, from, from, Direction::None, false,
                      called ? WordContext::Code : WordContext::None});
    if (remembered_) {
        const std::string_view bytes = bytesOf(words_.back());
        const std::size_t place = WordReadingCache::placeOf(bytes);
        remembered_->prefetch(place, bytes.size());
        wordPlaces_.push_back(place);
    }
}

bool LineJudge::opensBracket(std::size_t character) const {
    return characters_[character].code == U'[' && lastClosingBracket_ != kNone &&
           lastClosingBracket_ > character;
}

void LineJudge::findLastClosingBracket() {
    // A ] that ends a chunk or stands before punctuation: a bracket, not ъ.
    // Where its key's letter ends words (ї), only one after no word is.
    lastClosingBracket_ = kNone;
    const bool afterWordToo = pair_->closingBracketEndsNoWord();
    for (std::size_t k = characters_.size(); k-- > 0;) {
        if (characters_[k].code == U']' &&
            (k + 1 == characters_.size() || !characters_[k + 1].is(kWordCharacter)) &&
            (afterWordToo || k == 0 || !characters_[k - 1].is(kWordCharacter))) {
            lastClosingBracket_ = k;
            return;
        }
    }
}

void LineJudge::scoreWord(std::size_t index) {
    // A word that opens with [ is read with its line (opensBracket), so
    // what it reads as is not the word's alone to remember.
    if (!remembered_ || characters_[words_[index].begin].code == U'[') {
        scoreWordAnew(index);
        return;
    }
    const JudgedWord& word = words_[index];
    const std::string_view bytes = bytesOf(word);
    const std::size_t place = wordPlaces_[index];
    std::array<RememberedReading, 2> known;
    if (remembered_->find(bytes, place, known)) {
        for (const RememberedReading& r : known) {
            readings_.push_back(
                {r.cost, r.direction, word.begin + r.convertFrom, word.begin + r.convertTo});
        }
        return;
    }
    scoreWordAnew(index);
    remembered_->remember(bytes, place, rememberedOf(index));
}

std::array<RememberedReading, 2> LineJudge::readingsOf(std::string_view word) {
    line_ = word;
    decode(word);
    words_.assign(1, {0, characters_.size(), 0, 0, Direction::None, true, WordContext::None});
    readings_.clear();
    lastClosingBracket_ = kNone;
    scoreWordAnew(0);
    return rememberedOf(0);
}

std::array<RememberedReading, 2> LineJudge::rememberedOf(std::size_t index) const {
    std::array<RememberedReading, 2> readings{};
    const std::size_t begin = words_[index].begin;
    for (std::size_t language = 0; language < 2; ++language) {
        const Reading& r = readings_[2 * index + language];
        readings[language] = {r.cost, r.direction, static_cast<std::uint8_t>(r.convertFrom - begin),
                              static_cast<std::uint8_t>(r.convertTo - begin)};
    }
    return readings;
}

std::string_view LineJudge::bytesOf(const JudgedWord& word) const {
    const std::size_t from = characters_[word.begin].offset;
    return line_.substr(from,
                        characters_[word.end - 1].offset + characters_[word.end - 1].length - from);
}

void LineJudge::scoreWordAnew(std::size_t index) {
    const JudgedWord& word = words_[index];
    const std::size_t size = word.end - word.begin;
    readings_.push_back({kImpossible, Direction::None, word.begin, word.begin});
    readings_.push_back({kImpossible, Direction::None, word.begin, word.begin});
    Reading* best = &readings_[readings_.size() - 2];

    // Edges that are punctuation as typed, which a reading may keep.
    std::size_t lead = 0;
    while (lead < size && !characters_[word.begin + lead].is(kLetter)) {
        ++lead;
    }
    std::size_t trail = 0;
    while (trail < size && !characters_[word.end - 1 - trail].is(kLetter)) {
        ++trail;
    }

    // A short word in Latin capitals is a name or an abbreviation (CD,
    // HTTP) far more often than a Russian word typed with Shift held; only
    // the commonest Russian words (ФАЙЛ, ИМЯ) are typed so. So is a word
    // with a capital inside (OpenPGP).
    const bool latinAbbreviation = looksLikeAbbreviation(word.begin, word.end, U'A', U'Z') ||
                                   looksLikeLatinCamelCase(word.begin, word.end);
    // One in Cyrillic capitals may be either (ОС, or TLS typed as ЕДЫ):
    // its letters say little, so each reading costs the same and its
    // sentence decides.
    const bool cyrillicAbbreviation = looksLikeAbbreviation(word.begin, word.end, U'А', U'Я');
    // One in Latin capitals whose keys spell a Russian abbreviation (WG for
    // ЦП) says as little: a Latin name, or that abbreviation mistyped.
    bool typesRussianAbbreviation =
        pair_->isDesigned() && looksLikeAbbreviation(word.begin, word.end, U'A', U'Z');
    if (typesRussianAbbreviation) {
        scratch_.clear();
        for (std::size_t k = lead; k < size - trail; ++k) {
            scratch_.push_back(pair_->convert(Direction::EngRus, characters_[word.begin + k].code));
        }
        typesRussianAbbreviation = isRussianCapitalAbbreviation(scratch_.data(), scratch_.size());
    }

    // Keeps the reading if it is the cheapest so far in its language.
    auto record = [&](Direction direction, std::size_t keepLead, std::size_t keepTrail,
                      ReadingCost reading) {
        const bool none = direction == Direction::None;
        // Brackets are typed on the English layout whatever the language:
        // the Russian one has none, so keeping them changes no layout. A
        // word hardly ends in ъ, so ] there is a bracket; [ is one where a
        // bracket closes later in the line, and х otherwise.
        const bool edgesKept = !none && keepLead + keepTrail > 0 &&
                               !(keepLead > 0 && opensBracket(word.begin)) &&
                               !(keepTrail > 0 && characters_[word.end - 1].code == U']' &&
                                 pair_->closingBracketEndsNoWord());
        const char32_t* letters = scratch_.data() + keepLead;
        const std::size_t letterCount = size - keepLead - keepTrail;
        // Where the letters say nothing, no reading is preferred: the
        // sentence decides alone.
        const bool saysNothing =
            (cyrillicAbbreviation && !isFrequentWord(reading.language, letters, letterCount)) ||
            typesRussianAbbreviation;
        int spelling = saysNothing ? kAbbreviationCost : reading.cost;
        if (typesRussianAbbreviation && none) {
            spelling -= kTieBreak; // alone, or where the sentence says nothing, as typed
        }
        if (userWords_ != nullptr) {
            // A word of the user's own reads as the commonest words do.
            std::size_t from = 0;
            std::size_t to = letterCount;
            while (from < to && !pair_->isLetter(letters[from])) {
                ++from;
            }
            while (to > from && !pair_->isLetter(letters[to - 1])) {
                --to;
            }
            if (userWords_->knows(letters + from, to - from)) {
                spelling = std::min(spelling, kUserWordCost);
            }
        }
        int cost = spelling - (none && !saysNothing ? kAsTypedBonus : 0) +
                   (edgesKept ? (pair_->isDesigned() ? kLayoutChangeInWordCost
                                                     : kLayoutChangeInWordCostOfAPair)
                              : 0);
        if (latinAbbreviation && direction == Direction::EngRus && !typesRussianAbbreviation &&
            !isFrequentWord(pair_->cyrillic(), letters, letterCount)) {
            cost += kAbbreviationConvertedCost;
        }
        Reading& slot = best[languageIndex(reading.language)];
        if (cost < slot.cost) {
            slot = {cost, direction, none ? word.begin : word.begin + keepLead,
                    none ? word.begin : word.end - keepTrail};
        }
    };
    scratch_.resize(size);
    auto consider = [&](Direction direction, std::size_t keepLead, std::size_t keepTrail) {
        bool changed = false;
        // A word is mistyped key by key: a reading that converts it turns
        // letters of one script into the other's. One that changes only
        // the keys of punctuation beside letters already of its script
        // (ядро. read as ядрою, т.е. as тюею) would write a word half
        // typed one way and half the other, which nobody types.
        bool letterConverted = false;
        for (std::size_t k = 0; k < size; ++k) {
            const char32_t c = characters_[word.begin + k].code;
            const bool converted = k >= keepLead && k < size - keepTrail;
            scratch_[k] = converted ? pair_->convert(direction, c) : c;
            changed = changed || scratch_[k] != c;
            letterConverted = letterConverted || (scratch_[k] != c && pair_->isLetter(c));
        }
        // A layout pair's word of keys alone (keysSpellAFrequentWord) has
        // no letter to convert; on the designed pair a run without one is
        // no word's mistake, as the quick judge asks for it too.
        const bool keysAlone = lead == size && !pair_->isDesigned();
        if (direction != Direction::None && (!changed || (!letterConverted && !keysAlone))) {
            return; // the same as the reading as typed, or no word's mistake
        }
        const Language cyrillic = pair_->cyrillic();
        if (const std::optional<ReadingCost> reading =
                readingCost(scratch_.data(), size, cyrillic)) {
            record(direction, keepLead, keepTrail, *reading);
        } else if (const std::optional<int> punctuation =
                       punctuationCost(scratch_.data(), size, cyrillic)) {
            // Only punctuation (э read as a quote, ж as a semicolon) fits
            // either language; a letter standing alone (б in «пункт (б)»)
            // is more often that letter.
            for (Language language : {cyrillic, Language::English}) {
                record(direction, keepLead, keepTrail,
                       ReadingCost{language, *punctuation + kLetterReadAsPunctuationCost});
            }
        }
    };

    consider(Direction::None, 0, 0);
    if (userWords_ != nullptr && lead + trail < size) {
        // A word the user keeps is never converted.
        scratch_.resize(size);
        for (std::size_t k = 0; k < size; ++k) {
            scratch_[k] = characters_[word.begin + k].code;
        }
        if (userWords_->keeps(scratch_.data() + lead, size - lead - trail)) {
            return;
        }
    }
    // Any of the edges' characters may be punctuation as typed, from the
    // outside in: умолчанию] is evjkxfyb.] with the ] kept alone.
    for (Direction direction : {Direction::EngRus, Direction::RusEng}) {
        for (std::size_t keepLead = 0; keepLead <= lead; ++keepLead) {
            for (std::size_t keepTrail = 0; keepTrail <= trail && keepLead + keepTrail < size;
                 ++keepTrail) {
                consider(direction, keepLead, keepTrail);
            }
        }
    }
}

bool LineJudge::looksLikeAbbreviation(std::size_t begin, std::size_t end, char32_t first,
                                      char32_t last) const {
    std::size_t capitals = 0;
    for (std::size_t k = begin; k < end; ++k) {
        const char32_t c = characters_[k].code;
        if (c >= first && c <= last) {
            ++capitals;
        } else if (characters_[k].is(kLetter) || capitals > 0) {
            return false; // a small letter, or a key of a letter after the capitals
        }
    }
    return capitals >= 2 && capitals <= kLongestAbbreviation;
}

bool LineJudge::looksLikeLatinCamelCase(std::size_t begin, std::size_t end) const {
    // A capital after a small letter (OpenPGP, GdkRGBA): a name of a
    // program's world, where Russian words typed with Shift held too long
    // have their capitals first.
    for (std::size_t k = begin + 1; k < end; ++k) {
        const char32_t c = characters_[k].code;
        const char32_t before = characters_[k - 1].code;
        if (c >= U'A' && c <= U'Z' && before >= U'a' && before <= U'z') {
            return true;
        }
    }
    return false;
}

bool LineJudge::looksLikeOption(const JudgedWord& word) const {
    // One or two hyphens that start the chunk, then a few letters.
    std::size_t k = word.begin;
    std::size_t hyphens = 0;
    while (k > 0 && characters_[k - 1].code == U'-' && hyphens < 3) {
        --k;
        ++hyphens;
    }
    return hyphens >= 1 && hyphens <= 2 && (k == 0 || characters_[k - 1].is(kSpace)) &&
           word.end - word.begin <= kLongestAbbreviation;
}

bool LineJudge::looksLikeNumberedName(const JudgedWord& word) const {
    // A few letters with digits right before or after them.
    return word.end - word.begin <= kLongestNumberedName &&
           ((word.begin > 0 && characters_[word.begin - 1].is(kDigit)) ||
            (word.end < characters_.size() && characters_[word.end].is(kDigit)));
}

void LineJudge::chooseLanguages() {
    const auto saysNothing = [&](std::size_t w) {
        return looksLikeOption(words_[w]) || looksLikeNumberedName(words_[w]);
    };
    const auto hyphenBefore = [&](std::size_t w) {
        const std::size_t begin = words_[w].begin;
        return words_[w - 1].end + 1 == begin && characters_[begin - 1].code == U'-';
    };
    const auto charactersOf = [&](std::size_t w) { return words_[w].end - words_[w].begin; };
    const auto aloneInChunk = [&](std::size_t w) { return words_[w].aloneInChunk; };
    const auto contextOf = [&](std::size_t w) {
        return prompt_ && characters_[words_[w].begin].is(kEnglishLetter) ? WordContext::Code
                                                                          : words_[w].context;
    };
    detection::chooseLanguages(
        readings_, words_.size(), saysNothing, hyphenBefore, charactersOf, aloneInChunk, contextOf,
        cameFrom_, [&](std::size_t w, std::size_t state) {
            const Reading& chosen = readings_[2 * w + state];
            JudgedWord& word = words_[w];
            word.direction = chosen.direction;
            word.convertFrom = chosen.convertFrom;
            word.convertTo = chosen.convertTo;
            std::fill(directions_.begin() + static_cast<std::ptrdiff_t>(word.convertFrom),
                      directions_.begin() + static_cast<std::ptrdiff_t>(word.convertTo),
                      chosen.direction);
        });
}

void LineJudge::settlePunctuation() {
    const auto directionOf = [&](std::size_t w) { return words_[w].direction; };
    const auto typedLatin = [&](std::size_t w) {
        const char32_t first = characters_[words_[w].begin].code;
        return isEnglishLetter(first) || !pair_->isCyrillicLetter(first);
    };
    // Where the line's last character other than white space ends.
    std::size_t lineContentEnd = characters_.size();
    while (lineContentEnd > 0 && characters_[lineContentEnd - 1].is(kSpace)) {
        --lineContentEnd;
    }
    for (const PunctuationRun& p : punctuation_) {
        const Direction direction = punctuationDirection(p, words_.size(), directionOf, typedLatin);
        if (direction == Direction::None) {
            continue;
        }
        const bool endsLine = p.end >= lineContentEnd;
        for (std::size_t k = p.begin; k < p.end; ++k) {
            const char32_t c = characters_[k].code;
            const std::uint8_t before = k > 0 ? characters_[k - 1].classes : 0;
            const std::uint8_t after = k + 1 < characters_.size() ? characters_[k + 1].classes : 0;
            if (c != kNotUtf8 &&
                punctuationConvertsTo(pair_->convert(direction, c), c, endsLine,
                                      pair_->isLetter(pair_->convert(direction, c))) &&
                !numberSignOfAName(c, before, after)) {
                directions_[k] = direction;
            }
        }
    }
}

void LineJudge::writeConverted(std::string& out, std::size_t from) const {
    const std::size_t n = characters_.size();
    std::size_t i = from;
    while (i < n) {
        // A run kept as typed goes over as its bytes, all at once.
        std::size_t end = i;
        while (end < n && directions_[end] == Direction::None) {
            ++end;
        }
        if (end > i) {
            out.append(line_.data() + characters_[i].offset,
                       byteOffset(end) - characters_[i].offset);
            i = end;
            continue;
        }
        char bytes[kMaxUtf8SequenceLength];
        out.append(bytes, writeUtf8(pair_->convert(directions_[i], characters_[i].code), bytes));
        ++i;
    }
}

bool LineJudge::anyWordMistyped() const {
    return std::any_of(words_.begin(), words_.end(),
                       [](const JudgedWord& w) { return w.direction != Direction::None; });
}

} // namespace sorviken::detection
