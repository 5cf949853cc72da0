#pragma once

// The judgement's steps over a line's words, once their readings are
// known: the choice of a language for every word (a Viterbi pass), and the
// direction of the punctuation between them. Both judges take them from
// here, the full one (LineJudge) and the one that reads lines of
// remembered words straight from their bytes (QuickLineJudge), so that
// the two cannot judge apart.

#include "Alphabets.h"
#include "CharacterClasses.h"
#include "CommandContext.h"
#include "Direction.h"
#include "KeyReadings.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sorviken::detection {

constexpr int bits(int n) {
    return n * kCostUnitsPerBit;
}

// The reading as typed is preferred by this much: text is more often
// typed right than wrong, and a correct text must come out unchanged.
inline constexpr int kAsTypedBonus = bits(4);
// A change of language from one word to the next: a Latin term typed as
// meant in Russian text changes the language but not the layout's mistake,
// which mistakeChangeCost prices.
inline constexpr int kLanguageChangeCost = bits(3);
// Either reading of a word whose letters say little of its language (an
// abbreviation in Cyrillic capitals, a short option).
inline constexpr int kAbbreviationCost = bits(12);
// How many terms kept as typed a sentence's punctuation looks past for a
// word that tells how the sentence was typed.
inline constexpr std::size_t kTermsPassedOver = 4;
inline constexpr int kImpossible = std::numeric_limits<int>::max() / 4;
inline constexpr std::size_t kNoWord = std::numeric_limits<std::size_t>::max();

// The cost of a change between a word typed as meant and a converted one,
// next to each other, by the language each is read in (0 Russian, 1
// English). A Latin term kept among mistyped Russian words is usual;
// Cyrillic kept among mistyped English words is not, nor is one word
// mistyped among words of its language typed right.
inline constexpr int kTermAmongMistypedRussianCost = bits(4);
inline constexpr int kCyrillicAmongMistypedEnglishCost = bits(14);
inline constexpr int kMistypedAmongRussianCost = bits(10);
inline constexpr int kMistypedAmongEnglishCost = bits(7);

constexpr int mistakeChangeCost(std::size_t before, bool beforeConverts, std::size_t after,
                                bool afterConverts) {
    if (beforeConverts == afterConverts) {
        return 0;
    }
    const std::size_t kept = beforeConverts ? after : before;
    const std::size_t converted = beforeConverts ? before : after;
    if (kept != converted) {
        return kept == 1 ? kTermAmongMistypedRussianCost : kCyrillicAmongMistypedEnglishCost;
    }
    return kept == 0 ? kMistypedAmongRussianCost : kMistypedAmongEnglishCost;
}

// A compound of two languages other than a foreign term as typed and a
// Russian word after it (URL-адрес): English has no compounds with Russian
// words (в-Bus for D-Bus, auto-пс for auto-gc), and Russian puts the
// foreign part first.
inline constexpr int kMixedCompoundCost = bits(10);

// Leaving a Latin term kept among mistyped Russian words for the next
// mistyped word: the sentence goes on as it was typed, so only going into
// the term costs (kLanguageChangeCost and kTermAmongMistypedRussianCost),
// not coming back from it.
inline constexpr int kBackFromTermCost = bits(1);
// Going into a term again right after one short mistyped word that
// followed a term: a short word between two terms (X и Y, X в Y) joins
// them.
inline constexpr int kTermAgainCost = bits(2);
inline constexpr std::size_t kLongestJoiningWord = 3;

// The pass over a line's words (chooseLanguages) has four states: a word
// read in Russian, in English, in English as a term kept inside a
// sentence of mistyped Russian words, which remembers that the sentence
// was mistyped, or in Russian as a short mistyped word right after such a
// term, which remembers the term.
inline constexpr std::size_t kStates = 4;
inline constexpr std::size_t kTermState = 2;
inline constexpr std::size_t kAfterTermState = 3;

constexpr std::size_t languageOfState(std::size_t state) {
    return state == 1 || state == kTermState ? 1 : 0;
}

// What a step from one word to the next depends on, as bits: whether the
// Russian and the English reading of the word before convert it, whether
// those of the word itself do, whether a hyphen alone joins the two, and
// whether the word is short enough to join two terms.
inline constexpr unsigned kRussianBeforeConverts = 1;
inline constexpr unsigned kEnglishBeforeConverts = 2;
inline constexpr unsigned kRussianConverts = 4;
inline constexpr unsigned kEnglishConverts = 8;
inline constexpr unsigned kJoinedByHyphen = 16;
inline constexpr unsigned kJoiningWord = 32;
inline constexpr unsigned kStepKinds = 64;

// The cost of a step from state `from` of one word to state `to` of the
// next; kImpossible where the step cannot be.
constexpr int stepCost(std::size_t from, std::size_t to, unsigned kind) {
    const std::size_t fromLanguage = languageOfState(from);
    const std::size_t toLanguage = languageOfState(to);
    const bool fromConverts =
        kind & (fromLanguage == 0 ? kRussianBeforeConverts : kEnglishBeforeConverts);
    const bool toConverts = kind & (toLanguage == 0 ? kRussianConverts : kEnglishConverts);
    if (to == kTermState) {
        // A term is kept, and follows a mistyped Russian word or another
        // such term.
        const bool enters =
            (from == 0 && (kind & kRussianBeforeConverts)) || from == kAfterTermState;
        if (toConverts || !(enters || from == kTermState)) {
            return kImpossible;
        }
        if (from == kAfterTermState) {
            return kTermAgainCost;
        }
    } else if (to == kAfterTermState) {
        // A short mistyped word right after a term, and only that.
        return from == kTermState && toConverts && (kind & kJoiningWord) ? kBackFromTermCost
                                                                         : kImpossible;
    } else if (from == kTermState && to == 0 && toConverts) {
        return kBackFromTermCost;
    }
    const int mistake = mistakeChangeCost(fromLanguage, fromConverts, toLanguage, toConverts);
    if (fromLanguage == toLanguage) {
        return mistake;
    }
    const bool foreignBeforeRussian = toLanguage == 0 && !(kind & kEnglishBeforeConverts);
    return kLanguageChangeCost + mistake +
           ((kind & kJoinedByHyphen) && !foreignBeforeRussian ? kMixedCompoundCost : 0);
}

// stepCost for every kind of step, at [kind][from * kStates + to].
inline constexpr auto kStepCosts = [] {
    std::array<std::array<int, kStates * kStates>, kStepKinds> costs{};
    for (unsigned kind = 0; kind < kStepKinds; ++kind) {
        for (std::size_t from = 0; from < kStates; ++from) {
            for (std::size_t to = 0; to < kStates; ++to) {
                costs[kind][from * kStates + to] = stepCost(from, to, kind);
            }
        }
    }
    return costs;
}();

// kStepCosts turned for a pass over all four states at once: at
// [kind][turn][to], the cost of the step into state `to` from state
// (to + turn) % kStates.
inline constexpr auto kStepCostsByTurn = [] {
    std::array<std::array<std::array<int, kStates>, kStates>, kStepKinds> costs{};
    for (unsigned kind = 0; kind < kStepKinds; ++kind) {
        for (std::size_t turn = 0; turn < kStates; ++turn) {
            for (std::size_t to = 0; to < kStates; ++to) {
                costs[kind][turn][to] = kStepCosts[kind][((to + turn) % kStates) * kStates + to];
            }
        }
    }
    return costs;
}();

// One step of the pass: from the totals of the word before, through steps
// of this kind, to the totals of a word whose Russian and English
// readings cost so much; where each state came from goes to `cameFrom`
// (four bytes). Each state comes from itself first, so that a tie keeps
// it, then from the states after it in turn; the sums stay far below
// overflow, kImpossible being a quarter of the range.
inline std::array<int, kStates> stepOfThePassOneByOne(const std::array<int, kStates>& total,
                                                      unsigned kind, int russianCost,
                                                      int englishCost, std::uint8_t* cameFrom) {
    const auto& turns = kStepCostsByTurn[kind];
    std::array<int, kStates> next{};
    for (std::size_t s = 0; s < kStates; ++s) {
        std::size_t bestFrom = s;
        int best = total[s] + turns[0][s];
        for (std::size_t turn = 1; turn < kStates; ++turn) {
            const std::size_t p = (s + turn) % kStates;
            const int cost = total[p] + turns[turn][s];
            if (cost < best) {
                best = cost;
                bestFrom = p;
            }
        }
        cameFrom[s] = static_cast<std::uint8_t>(bestFrom);
        const int reading = languageOfState(s) == 0 ? russianCost : englishCost;
        next[s] = best >= kImpossible ? kImpossible : std::min(best + reading, kImpossible);
    }
    return next;
}

// The same for the four states at once, with SSE2 where there is (every
// x86-64 has it): the turns in the same order, a cost lower than the best
// so far taking its place.
inline std::array<int, kStates> stepOfThePass(const std::array<int, kStates>& total, unsigned kind,
                                              int russianCost, int englishCost,
                                              std::uint8_t* cameFrom) {
#if defined(__SSE2__)
    static_assert(kStates == 4);
    const auto& turns = kStepCostsByTurn[kind];
    const auto load = [](const std::array<int, kStates>& v) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(v.data()));
    };
    const auto select = [](__m128i where, __m128i a, __m128i b) {
        return _mm_or_si128(_mm_and_si128(where, a), _mm_andnot_si128(where, b));
    };
    const __m128i totals = load(total);
    // State s sees the total of state (s + k) % 4 at turn k.
    const __m128i cost0 = _mm_add_epi32(totals, load(turns[0]));
    const __m128i cost1 =
        _mm_add_epi32(_mm_shuffle_epi32(totals, _MM_SHUFFLE(0, 3, 2, 1)), load(turns[1]));
    const __m128i cost2 =
        _mm_add_epi32(_mm_shuffle_epi32(totals, _MM_SHUFFLE(1, 0, 3, 2)), load(turns[2]));
    const __m128i cost3 =
        _mm_add_epi32(_mm_shuffle_epi32(totals, _MM_SHUFFLE(2, 1, 0, 3)), load(turns[3]));
    // The first lowest of the four in the order of the turns, found in two
    // rounds (turns 0 and 1, turns 2 and 3, then the two winners), where
    // one turn after another made a chain of three that each word waited
    // on: a later cost wins only where it is lower, so a tie keeps the
    // earlier turn, as one by one.
    const auto lowerOf = [&](__m128i earlier, __m128i earlierFrom, __m128i later, __m128i laterFrom,
                             __m128i& from) {
        const __m128i lower = _mm_cmplt_epi32(later, earlier);
        from = select(lower, laterFrom, earlierFrom);
        return select(lower, later, earlier);
    };
    __m128i from01;
    __m128i from23;
    __m128i from;
    const __m128i best01 =
        lowerOf(cost0, _mm_setr_epi32(0, 1, 2, 3), cost1, _mm_setr_epi32(1, 2, 3, 0), from01);
    const __m128i best23 =
        lowerOf(cost2, _mm_setr_epi32(2, 3, 0, 1), cost3, _mm_setr_epi32(3, 0, 1, 2), from23);
    const __m128i best = lowerOf(best01, from01, best23, from23, from);
    const __m128i impossible = _mm_set1_epi32(kImpossible);
    const __m128i sum =
        _mm_add_epi32(best, _mm_setr_epi32(russianCost, englishCost, englishCost, russianCost));
    const __m128i capped = select(_mm_cmplt_epi32(sum, impossible), sum, impossible);
    const __m128i next = select(_mm_cmplt_epi32(best, impossible), capped, impossible);
    std::array<int, kStates> totalsAfter;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(totalsAfter.data()), next);
    const __m128i fromWords = _mm_packs_epi32(from, from);
    const int packed = _mm_cvtsi128_si32(_mm_packus_epi16(fromWords, fromWords));
    std::memcpy(cameFrom, &packed, kStates);
    return totalsAfter;
#else
    return stepOfThePassOneByOne(total, kind, russianCost, englishCost, cameFrom);
#endif
}

// A word read as typed in its script's language far more likely than
// converted (by kDoubtlessMargin) vouches for its line: a line with a
// Russian word so, or with several English ones and no word that reads as
// mistyped beyond doubt, was typed as meant, and a word converted in it
// costs kConvertedBesideMeantCost more.
inline constexpr int kDoubtlessMargin = bits(12);
inline constexpr int kConvertedBesideMeantCost = bits(8);
inline constexpr std::size_t kShortestVouchingWord = 4;
// English words as typed vouch only several together and where no word
// reads as mistyped beyond doubt: English terms are kept in mistyped
// Russian sentences (Yf;vbnt Enter, Install Python Qt).
inline constexpr std::size_t kEnglishWordsVouching = 2;

// Whether the word reads as typed beyond doubt in `language` (0 Russian, 1
// English).
template <typename Reading>
bool readsAsTypedBeyondDoubt(const Reading* reading, std::size_t language) {
    const auto& asTyped = reading[language];
    const auto& other = reading[1 - language];
    return asTyped.direction == Direction::None && asTyped.cost < kImpossible &&
           other.direction != Direction::None &&
           (other.cost >= kImpossible || asTyped.cost + kDoubtlessMargin <= other.cost);
}

// The most a word before a path may cost read as Russian on the other
// layout and still be that Russian word (d /etc is в /etc): the commonest
// words cost less.
inline constexpr int kCommonestConvertedCost = bits(10);

template <typename Reading> bool keptByContext(WordContext context, const Reading* reading) {
    return context == WordContext::Code ||
           (context == WordContext::BeforePath && !(reading[0].direction != Direction::None &&
                                                    reading[0].cost <= kCommonestConvertedCost));
}

// A word whose reading converted costs far less than either as typed.
template <typename Reading> bool readsMistypedBeyondDoubt(const Reading* reading) {
    int asTyped = kImpossible;
    int converted = kImpossible;
    for (std::size_t s = 0; s < 2; ++s) {
        int& best = reading[s].direction == Direction::None ? asTyped : converted;
        best = std::min(best, reading[s].cost);
    }
    return converted < kImpossible &&
           (asTyped >= kImpossible || converted + kDoubtlessMargin <= asTyped);
}

// Chooses a language for each of `count` words. `readings` holds two per
// word, the Russian one and the English one, each with `cost` and
// `direction`; their costs are adjusted in place for words with no reading
// and for words whose letters say nothing of their language
// (`saysNothing(w)`: an option, a short name with digits). `hyphenBefore(w)`
// tells whether word w follows the one before it across a hyphen alone,
// `charactersOf(w)` how many characters it has, `aloneInChunk(w)` whether
// no other word shares its chunk, `contextOf(w)` what its line says of it
// (CommandContext.h): a word kept by its context has no converted reading.
// `chosen(w, reading)` is told each word's choice, 0 or 1, from the last
// word to the first.
template <typename Readings, typename SaysNothing, typename HyphenBefore, typename CharactersOf,
          typename AloneInChunk, typename ContextOf, typename Chosen>
void chooseLanguages(Readings& readings, std::size_t count, SaysNothing saysNothing,
                     HyphenBefore hyphenBefore, CharactersOf charactersOf,
                     AloneInChunk aloneInChunk, ContextOf contextOf,
                     std::vector<std::uint8_t>& cameFrom, Chosen chosen) {
    if (count == 0) {
        return;
    }
    cameFrom.resize(kStates * count);
    bool typedAsMeant = false;
    std::size_t englishWords = 0;
    std::size_t mistypedWords = 0;
    for (std::size_t w = 0; w < count; ++w) {
        auto* reading = &readings[2 * w];
        if (keptByContext(contextOf(w), reading)) {
            for (std::size_t s = 0; s < 2; ++s) {
                if (reading[s].direction != Direction::None) {
                    reading[s].cost = kImpossible;
                    reading[s].direction = Direction::None;
                }
            }
        }
        if (reading[0].cost >= kImpossible && reading[1].cost >= kImpossible) {
            // No reading at all: kept, and no hint for its neighbours.
            reading[0].cost = reading[1].cost = 0;
        }
        if (saysNothing(w)) {
            // An option's letters say nothing of a language (-К for -R),
            // nor do those of a short name with digits (к14 for r14): each
            // reading costs the same, the one as typed too, and the
            // sentence decides.
            for (std::size_t s = 0; s < 2; ++s) {
                if (reading[s].cost < kImpossible) {
                    reading[s].cost = kAbbreviationCost;
                }
            }
        }
        // A short word reads as a Russian one by chance more often (шт
        // for in), and so does a part of a compound (ELF-файле).
        if (charactersOf(w) >= kShortestVouchingWord && aloneInChunk(w)) {
            typedAsMeant = typedAsMeant || readsAsTypedBeyondDoubt(reading, 0);
            englishWords += readsAsTypedBeyondDoubt(reading, 1) ? 1 : 0;
        }
        mistypedWords += readsMistypedBeyondDoubt(reading) ? 1 : 0;
    }
    typedAsMeant = typedAsMeant || (englishWords >= kEnglishWordsVouching && mistypedWords == 0);
    if (typedAsMeant) {
        // The words around a term kept in a line typed as meant are its
        // own, not a mistake's (cwd, Xfce in Russian text). The part of a
        // compound after a Latin term was typed right after it, before the
        // layout was changed back (URL-flhtc), unless it is short enough to
        // be a part of the term (auto-gc).
        for (std::size_t w = 0; w < count; ++w) {
            const bool compoundsPart =
                w > 0 && hyphenBefore(w) && charactersOf(w) >= kShortestVouchingWord;
            for (std::size_t s = 0; s < 2 && !compoundsPart; ++s) {
                auto& reading = readings[2 * w + s];
                if (reading.direction != Direction::None && reading.cost < kImpossible) {
                    reading.cost += kConvertedBesideMeantCost;
                }
            }
        }
    }
    std::array<int, kStates> total{};
    // The kind of step into the word before, its own half.
    unsigned before = 0;
    for (std::size_t w = 0; w < count; ++w) {
        auto* reading = &readings[2 * w];
        const unsigned converts = (reading[0].direction != Direction::None ? kRussianConverts : 0) |
                                  (reading[1].direction != Direction::None ? kEnglishConverts : 0);
        if (w == 0) {
            total = {std::min(reading[0].cost, kImpossible), std::min(reading[1].cost, kImpossible),
                     kImpossible, kImpossible};
            before = converts >> 2;
            continue;
        }
        const unsigned kind = before | converts | (hyphenBefore(w) ? kJoinedByHyphen : 0) |
                              (charactersOf(w) <= kLongestJoiningWord ? kJoiningWord : 0);
        const std::array<int, kStates> next = stepOfThePass(
            total, kind, reading[0].cost, reading[1].cost, cameFrom.data() + kStates * w);
        total = next;
        before = converts >> 2;
    }
    std::size_t state = 0;
    for (std::size_t s = 1; s < kStates; ++s) {
        if (total[s] < total[state]) {
            state = s;
        }
    }
    for (std::size_t w = count; w-- > 0;) {
        chosen(w, languageOfState(state));
        state = cameFrom[kStates * w + state];
    }
}

// A run of punctuation between words: the word before and after it
// (kNoWord if none), and whether it touches them.
struct PunctuationRun {
    std::size_t begin;
    std::size_t end;
    std::size_t before;
    std::size_t after;
    bool touchesBefore;
    bool touchesAfter;
};

// Tells each run of punctuation its neighbours among the words, both in
// the order of the line: the word before it and the word after it (or
// kNoWord), and whether each touches it.
template <typename Runs, typename Words>
void findNeighbours(Runs& punctuation, const Words& words) {
    std::size_t next = 0;
    for (PunctuationRun& p : punctuation) {
        while (next < words.size() && words[next].begin < p.end) {
            ++next;
        }
        p.before = next > 0 ? next - 1 : kNoWord;
        p.after = next < words.size() ? next : kNoWord;
        p.touchesBefore = p.before != kNoWord && words[p.before].end == p.begin;
        p.touchesAfter = p.after != kNoWord && words[p.after].begin == p.end;
    }
}

// The direction that a run of punctuation is typed in, from the words
// around it: `directionOf(w)` is word w's, `typedLatin(w)` whether its
// first character was typed as a Latin one.
template <typename DirectionOf, typename TypedLatin>
Direction punctuationDirection(const PunctuationRun& p, std::size_t wordCount,
                               DirectionOf directionOf, TypedLatin typedLatin) {
    // The word it belongs to: the one it touches, the one before it
    // first, or else the word before it in the line.
    const std::size_t owner = p.touchesBefore       ? p.before
                              : p.touchesAfter      ? p.after
                              : p.before != kNoWord ? p.before
                                                    : p.after;
    if (owner == kNoWord) {
        return Direction::None;
    }
    const Direction direction = directionOf(owner);
    if (direction != Direction::None) {
        return direction;
    }
    // A word kept as typed inside a sentence typed on the wrong layout (an
    // English term among mistyped Russian words): the punctuation is the
    // sentence's, typed the same wrong way. The nearest word after it
    // tells, or the nearest before it; other terms kept beside it (ELF
    // ELFCLASS32) tell nothing, and are passed over, a few at most.
    const bool ownLatin = typedLatin(owner);
    const auto tells = [&](std::size_t w) {
        return directionOf(w) != Direction::None || typedLatin(w) != ownLatin;
    };
    std::size_t witness = kNoWord;
    for (std::size_t w = owner + 1; w < wordCount && w <= owner + kTermsPassedOver; ++w) {
        if (tells(w)) {
            witness = w;
            break;
        }
    }
    for (std::size_t w = owner; witness == kNoWord && w-- > 0 && owner - w <= kTermsPassedOver;) {
        if (tells(w)) {
            witness = w;
        }
    }
    const Direction mistyped = ownLatin ? Direction::EngRus : Direction::RusEng;
    return witness != kNoWord && directionOf(witness) == mistyped ? mistyped : Direction::None;
}

// Whether character c of a run of punctuation typed in `direction` is
// converted: only to punctuation (a lone comma never becomes б), and, at
// the end of a line, where nothing but white space follows, never to a
// comma: the question mark there was typed as meant. `c` is a character, not a stray byte.
// Whether a # between characters of these classes belongs to a name
// (PKCS#12, #define, #expires) and stays: № stands before a number alone.
constexpr bool numberSignOfAName(char32_t c, std::uint8_t before, std::uint8_t after) {
    return c == U'#' && ((before & kWordCharacter) || (after & kLetter));
}

// The same for any pair (LanguagePair.h): `converted` is what c reads as,
// and whether that is a letter of the pair.
constexpr bool punctuationConvertsTo(char32_t converted, char32_t c, bool endsLine,
                                     bool convertedIsLetter) {
    return converted != c && !convertedIsLetter && !(endsLine && converted == U',');
}

constexpr bool punctuationConverts(Direction direction, char32_t c, bool endsLine) {
    const char32_t converted = convertCharacter(direction, c);
    return punctuationConvertsTo(converted, c, endsLine, isLetter(converted));
}

} // namespace sorviken::detection
