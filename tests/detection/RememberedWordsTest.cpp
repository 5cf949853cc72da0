// The fast judges against the plain one: remembering the readings of words
// met before, reading lines of remembered words straight from their bytes,
// and classifying characters by table, must never change a judgement.

#include "AutomaticStream.h"
#include "CharacterClasses.h"
#include "LineJudge.h"
#include "QuickLineJudge.h"
#include "WordReadingCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace sorviken::detection {
namespace {

std::string judged(LineJudge& judge, std::string_view line) {
    judge.judge(line);
    std::string out;
    judge.writeConverted(out);
    return out;
}

// Judged by the quick judge, or nullopt where it leaves the line to the
// full one.
std::optional<std::string> judgedQuickly(QuickLineJudge& judge, std::string_view line) {
    if (!judge.judge(line)) {
        return std::nullopt;
    }
    std::string out;
    judge.writeConverted(out);
    return out;
}

// The lines judged by the judge that remembers words, by the quick one over
// the words it remembers, and through a stream, each as by the plain judge;
// `taken` counts the lines that the quick judge took.
void expectJudgedAlike(const std::vector<std::string>& lines, std::size_t& taken) {
    LineJudge remembering(LineJudge::Memory::RememberWords);
    LineJudge plain(LineJudge::Memory::ScoreEveryWord);
    LineJudge scorer(LineJudge::Memory::RememberWords);
    QuickLineJudge quick(scorer);
    AutomaticStream stream;
    // All the lines in one chunk too, where each is cut before the one
    // before it is judged.
    AutomaticStream wholeStream;
    taken = 0;
    // Twice over, so that the second time every word that fits is met again.
    for (int round = 0; round < 2; ++round) {
        std::string whole;
        std::string wholeExpected;
        for (const std::string& line : lines) {
            whole += line + "\n";
        }
        for (const std::string& line : lines) {
            const std::string expected = judged(plain, line);
            wholeExpected += expected + "\n";
            if (const auto quickly = judgedQuickly(quick, line)) {
                ++taken;
                EXPECT_EQ(*quickly, expected) << line;
            }
            std::string streamed;
            stream.convert(line + "\n", streamed);
            EXPECT_EQ(streamed, expected + "\n") << line;
            ASSERT_EQ(judged(remembering, line), expected) << line;
            ASSERT_EQ(remembering.words().size(), plain.words().size()) << line;
            for (std::size_t w = 0; w < plain.words().size(); ++w) {
                const JudgedWord& a = remembering.words()[w];
                const JudgedWord& b = plain.words()[w];
                ASSERT_TRUE(a.begin == b.begin && a.end == b.end && a.direction == b.direction &&
                            a.convertFrom == b.convertFrom && a.convertTo == b.convertTo)
                    << line << ", word " << w;
            }
        }
        std::string streamed;
        wholeStream.convert(whole, streamed);
        wholeStream.finish(streamed);
        EXPECT_EQ(streamed, wholeExpected) << "round " << round;
    }
}

TEST(RememberedWords, RealTextJudgedAsByThePlainJudge) {
    // The same words in other sentences, at other places, with other
    // punctuation at their edges, and in both layouts.
    const std::vector<std::string> lines = {
        "ghbdtn? rfr ltkf&",
        "I said ghbdtn",
        "ghbdtn, I said",
        "[kt, b vjkjrj",
        "'nj [kt,? rfr ghbdtn",
        "руддщ цщкдв",
        "hello руддщ, world",
        "привет, мир; ghbdtn vbh",
        "Не удалось открыть файл /etc/passwd: ytn ljcnegf",
        "yt,kjrbhe.otv --full /etc/passwd ~/notes.txt",
        "Cannot open file: gthtvtyyfz HOME yt pflfyf",
        "Ghbdtn Vbh! GHBDTN vbh",
        "«ntrcn» — \u00A0ghbdtn,\u2003vbh: -R -К --full+ C++ GTK+ C# utf8 yf,jhf1",
        "Не удалось открыть «файл»: ytn ljcnegf (-f) [-e] \"-C\" ~/ ~/b a/b x86 3d",
        "--куаукутсу /etc --length/ ELF ELFCLASS32, OpenPGP ЕДЫ ОС ФАЙЛ",
    };
    // Every line but those with a word opening with [ is the quick judge's.
    std::size_t taken = 0;
    expectJudgedAlike(lines, taken);
    EXPECT_EQ(taken, 2 * (lines.size() - 2));
}

TEST(RememberedWords, LinesDenseInWordsAndMarksJudgedAsByThePlainJudge) {
    // The quick judge makes room for a line's words and runs of punctuation
    // once, from the line's length: lines where nearly every byte starts
    // one of them, short and long in turn, so that the room grows between
    // lines and a long line follows a short one.
    const std::vector<std::string> pieces = {"a ", "! ", "a!", "g-", "ж.", "a1", "a'", "q+"};
    std::vector<std::string> lines;
    for (const std::string& piece : pieces) {
        for (const std::size_t repeats : {1, 2, 3, 700}) {
            std::string line;
            for (std::size_t r = 0; r < repeats; ++r) {
                line += piece;
            }
            lines.push_back(line);
            lines.push_back(line + piece.substr(0, 1));
            lines.push_back(piece.substr(1) + line);
        }
    }
    std::size_t taken = 0;
    expectJudgedAlike(lines, taken);
    EXPECT_GT(taken, lines.size());
}

TEST(RememberedWords, TheQuickJudgeLeavesToTheFullOneWhatNeedsTheLine) {
    LineJudge scorer(LineJudge::Memory::RememberWords);
    QuickLineJudge quick(scorer);
    EXPECT_TRUE(quick.judge("ghbdtn vbh [-e] и все, руддщ"));
    EXPECT_FALSE(quick.judge("[kt, b vjkjrj"));   // х or a bracket: the line tells
    EXPECT_FALSE(quick.judge("ghbdtn \xFF vbh")); // a byte that is no UTF-8
    EXPECT_FALSE(quick.judge("ghbdtn \xD0"));     // a character cut short
    EXPECT_TRUE(quick.judge("/etc/[abc] vbh"));   // a path: no word in it
    // A reading counts the edges of what it converts in a byte each: a
    // longer word is judged with its line.
    EXPECT_TRUE(quick.judge("vbh " + std::string(255, 'f')));
    EXPECT_FALSE(quick.judge("vbh " + std::string(256, 'f')));
}

// Lines of random words over the keys that matter: Latin letters and the
// keys that are letters on the other layout, Cyrillic letters, digits,
// joiners, punctuation and a byte that is no UTF-8. Short words repeat
// often, and so many different ones share the remembered slots.
std::vector<std::string> randomLines(unsigned seed, std::size_t count) {
    static const std::vector<std::string> keys = {
        "a", "e", "g", "h", "k", "l", "q", "z",      "G",      "Q",    ",", ".",    ";", "'",
        "[", "]", "`", "а", "е", "р", "у", "д",      "щ",      "ё",    "Ж", "Ё",    "0", "7",
        "-", "/", "_", "@", "?", "!", "&", "\"",     ":",      "(",    "№", "\xFF", "ß", "~",
        "+", "#", "<", "{", "«", "»", "—", "\u00A0", "\u2003", "\xD0", "і"};
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> key(0, keys.size() - 1);
    std::uniform_int_distribution<int> length(1, 9);
    std::uniform_int_distribution<int> wordCount(1, 8);
    std::vector<std::string> lines;
    for (std::size_t l = 0; l < count; ++l) {
        std::string line;
        for (int w = wordCount(random); w > 0; --w) {
            for (int c = length(random); c > 0; --c) {
                line += keys[key(random)];
            }
            line += w > 1 ? " " : "\n";
        }
        lines.push_back(line);
    }
    return lines;
}

TEST(RememberedWords, RandomTextJudgedAsByThePlainJudge) {
    const auto lines = randomLines(19, 4000);
    // The quick judge takes a good share of them, so that it is held too.
    std::size_t taken = 0;
    expectJudgedAlike(lines, taken);
    EXPECT_GT(taken, lines.size() / 4);
}

TEST(RememberedWords, WordsAtTheEdgesOfVectorsJudgedAsByThePlainJudge) {
    // The quick judge classifies bytes 16 and 64 at a time: words and
    // Russian letters moved across every edge of 16, 32 and 64 bytes, a
    // word longer than a vector, chunks of word characters with marks or
    // digits beside them, and lines shorter than a vector.
    const std::vector<std::string> words = {
        "ghbdtn",     "руддщ,",      "vbh.",      "yt,kjrbhe.otvcz",
        "ghbdtn1",    "«ntrcn»",     "ljcnegf?",  "ц-щкдв",
        "[-e]",       "cjj,otybt:",  "\"ntrcn\"", "ё`~",
        "Ghbdtn-vbh", "руддщ\u00A0", ",.;",       "ghbdtnvbhghbdtnvbhghbdtnvbhghbdtn"};
    std::vector<std::string> lines = {"", "a", "д", ",", "ghb", "[", "1", " ", "ё"};
    for (std::size_t shift = 0; shift < 70; ++shift) {
        for (std::size_t w = 0; w < words.size(); ++w) {
            const std::string& next = words[(w + 3) % words.size()];
            lines.push_back(std::string(shift, ' ') + words[w] + " " + next + "\n");
            lines.push_back(std::string(shift, 'x') + words[w] + " " + next);
            lines.push_back("руддщ " + std::string(shift, '\t') + words[w]);
        }
    }
    std::size_t taken = 0;
    expectJudgedAlike(lines, taken);
    EXPECT_GT(taken, lines.size());
}

// The words of each kind, short and long, which have tables of their own:
// made up from a prefix, and how many sets their table has.
struct WordKind {
    const char* name;
    std::string prefix;
    std::size_t sets;
};
const WordKind kShortWords{"short", "w", WordReadingCache::kSets};
// 24 bytes and more, past the short words' longest.
const WordKind kLongWords{"long", "неблокирующий-", WordReadingCache::kLongSets};
static_assert(WordReadingCache::kLongestShortWord < 24 && WordReadingCache::kLongestWord >= 34);

std::size_t firstSetOf(const WordKind& kind, const std::string& word) {
    return WordReadingCache::firstSet(WordReadingCache::placeOf(word)) % kind.sets;
}
std::size_t secondSetOf(const WordKind& kind, const std::string& word) {
    return WordReadingCache::secondSet(WordReadingCache::placeOf(word)) % kind.sets;
}

// Words of one kind whose first sets are the same, found among made-up
// ones: for each first set, the words that have it.
std::map<std::size_t, std::vector<std::string>> wordsByFirstSet(const WordKind& kind) {
    std::map<std::size_t, std::vector<std::string>> words;
    for (std::size_t i = 0; i < 200000; ++i) {
        const std::string word = kind.prefix + std::to_string(i);
        words[firstSetOf(kind, word)].push_back(word);
    }
    return words;
}

std::array<RememberedReading, 2> readingsNumbered(int n) {
    return {RememberedReading{n, Direction::None, 0, 0},
            RememberedReading{n + 1, Direction::EngRus, 0, 1}};
}

std::optional<int> numberRemembered(WordReadingCache& cache, const std::string& word) {
    std::array<RememberedReading, 2> found{};
    if (!cache.find(word, WordReadingCache::placeOf(word), found)) {
        return std::nullopt;
    }
    EXPECT_EQ(found[1].cost, found[0].cost + 1) << word;
    EXPECT_EQ(found[1].direction, Direction::EngRus) << word;
    return found[0].cost;
}

TEST(RememberedWords, WordsOfACrowdedSetTakeTheirSecondOne) {
    for (const WordKind& kind : {kShortWords, kLongWords}) {
        SCOPED_TRACE(kind.name);
        const auto words = wordsByFirstSet(kind);
        // Five words with one first set: two fit there, three in their second.
        const auto crowded = std::find_if(words.begin(), words.end(),
                                          [](const auto& set) { return set.second.size() >= 5; });
        ASSERT_NE(crowded, words.end());
        WordReadingCache cache;
        for (int i = 0; i < 5; ++i) {
            const std::string& word = crowded->second[i];
            cache.remember(word, WordReadingCache::placeOf(word), readingsNumbered(10 * i));
        }
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(numberRemembered(cache, crowded->second[i]), 10 * i) << crowded->second[i];
        }
    }
}

class RememberedWordsOfEachKind : public testing::TestWithParam<WordKind> {};
INSTANTIATE_TEST_SUITE_P(Kinds, RememberedWordsOfEachKind, testing::Values(kShortWords, kLongWords),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(RememberedWordsOfEachKind, AWordWhoseSetsAreBothFullTakesTheSlotOfItsFirstUsedLess) {
    const WordKind& kind = GetParam();
    const auto words = wordsByFirstSet(kind);
    // A and B fill the first set of C, D and E fill its second.
    std::string a, b, c, d, e;
    for (const auto& [set, sharing] : words) {
        if (sharing.size() < 3) {
            continue;
        }
        const std::size_t second = secondSetOf(kind, sharing[2]);
        const auto other = words.find(second);
        if (second != set && other != words.end() && other->second.size() >= 2) {
            a = sharing[0], b = sharing[1], c = sharing[2];
            d = other->second[0], e = other->second[1];
            break;
        }
    }
    ASSERT_FALSE(c.empty());
    WordReadingCache cache;
    int n = 0;
    for (const std::string* word : {&d, &e, &b, &a}) {
        cache.remember(*word, WordReadingCache::placeOf(*word), readingsNumbered(n += 10));
    }
    // B is met again, so A is the one used less lately.
    EXPECT_EQ(numberRemembered(cache, b), 30);
    cache.remember(c, WordReadingCache::placeOf(c), readingsNumbered(50));
    EXPECT_EQ(numberRemembered(cache, c), 50);
    EXPECT_EQ(numberRemembered(cache, a), std::nullopt);
    EXPECT_EQ(numberRemembered(cache, b), 30);
    EXPECT_EQ(numberRemembered(cache, d), 10);
    EXPECT_EQ(numberRemembered(cache, e), 20);
}

// A word of `size` bytes of many kinds (ASCII, the bytes of Russian
// letters, zeros) in a buffer with WordReadingCache::kPadding bytes after
// it, which hold other bytes: they must never count.
std::string paddedWord(std::mt19937& random, std::size_t size) {
    static constexpr char kBytes[] = {'a', 'Z', ',', '\0', '\xD0', '\xD1', '\x80', '\xBF', '\xFF'};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kBytes) - 1);
    std::string buffer(size + WordReadingCache::kPadding, '\0');
    for (char& c : buffer) {
        c = kBytes[pick(random)];
    }
    return buffer;
}

// A reading comes back as it was remembered, whatever its direction and
// edges, at the lengths of each table's edges.
TEST(RememberedWords, EveryReadingComesBackAsRemembered) {
    const std::vector<std::size_t> sizes = {1, WordReadingCache::kLongestShortWord,
                                            WordReadingCache::kLongestShortWord + 1,
                                            WordReadingCache::kLongestWord};
    const std::vector<int> costs = {-32767, -1, 0, 1, 32766, kImpossible};
    for (const std::size_t size : sizes) {
        for (const Direction direction : kAllDirections) {
            for (const std::size_t from : {std::size_t{0}, size / 2, size}) {
                for (const int cost : costs) {
                    // A table of its own for each, so that none pushes out another.
                    WordReadingCache cache;
                    const std::string word(size, 'x');
                    const auto edge = [](std::size_t k) { return static_cast<std::uint8_t>(k); };
                    const std::array<RememberedReading, 2> readings = {
                        RememberedReading{cost, direction, edge(from), edge(size)},
                        RememberedReading{cost == kImpossible ? cost : -cost / 2, Direction::RusEng,
                                          edge(size - from), edge(from)}};
                    const std::size_t place = WordReadingCache::placeOf(word);
                    cache.remember(word, place, readings);
                    std::string padded = word + std::string(WordReadingCache::kPadding, 'x');
                    std::array<RememberedReading, 2> plain{};
                    std::array<RememberedReading, 2> quick{};
                    ASSERT_TRUE(cache.find(word, place, plain)) << word;
                    ASSERT_TRUE(cache.findPadded({padded.data(), size}, place, quick.data()));
                    for (std::size_t r = 0; r < 2; ++r) {
                        for (const RememberedReading& got : {plain[r], quick[r]}) {
                            EXPECT_EQ(got.cost, readings[r].cost) << word << ", reading " << r;
                            EXPECT_EQ(got.direction, readings[r].direction) << word;
                            EXPECT_EQ(got.convertFrom, readings[r].convertFrom) << word;
                            EXPECT_EQ(got.convertTo, readings[r].convertTo) << word;
                        }
                    }
                }
            }
        }
    }
}

TEST(RememberedWords, AWordWithRoomAfterItIsPlacedAsAnyOther) {
    // Every length from none to past the longest remembered, so that each
    // length of the last piece of eight and of the loads of 16 and 32 is
    // met, whatever the bytes after it.
    std::mt19937 random(35);
    for (std::size_t size = 0; size <= 2 * WordReadingCache::kLongestWord; ++size) {
        for (int round = 0; round < 50; ++round) {
            const std::string buffer = paddedWord(random, size);
            const std::string word = buffer.substr(0, size);
            ASSERT_EQ(WordReadingCache::placeOfPadded(buffer.data(), size),
                      WordReadingCache::placeOf(word))
                << "size " << size << ", round " << round;
        }
    }
}

TEST(RememberedWords, AWordWithRoomAfterItIsFoundAsAnyOther) {
    // A remembered word, then the same bytes with other bytes after them,
    // and the word changed at each of its bytes in turn, or cut short, or
    // longer by one: each found, or not, by both ways of comparing.
    std::mt19937 random(48);
    WordReadingCache cache;
    std::map<std::string, int> remembered;
    for (std::size_t size = 1; size <= WordReadingCache::kLongestWord + 1; ++size) {
        const std::string buffer = paddedWord(random, size);
        const std::string word = buffer.substr(0, size);
        cache.remember(word, WordReadingCache::placeOf(word), readingsNumbered(int(size)));
        if (size <= WordReadingCache::kLongestWord) {
            remembered[word] = int(size); // a longer one is not
        }
        std::vector<std::string> probes = {word, word.substr(0, size - 1), word + buffer[size]};
        for (std::size_t at = 0; at < size; ++at) {
            probes.push_back(word);
            probes.back()[at] = static_cast<char>(probes.back()[at] ^ 1);
        }
        for (const std::string& probe : probes) {
            std::string padded = paddedWord(random, probe.size());
            padded.replace(0, probe.size(), probe);
            const std::string_view bytes(padded.data(), probe.size());
            const std::size_t place = WordReadingCache::placeOf(probe);
            std::array<RememberedReading, 2> plain{};
            std::array<RememberedReading, 2> quick{};
            const bool found = cache.find(probe, place, plain);
            ASSERT_EQ(cache.findPadded(bytes, place, quick.data()), found)
                << "word of " << size << " bytes, probe of " << probe.size();
            const auto known = remembered.find(probe);
            ASSERT_EQ(found, known != remembered.end()) << "word of " << size << " bytes";
            if (found) {
                EXPECT_EQ(plain[0].cost, known->second);
                EXPECT_EQ(quick[0].cost, plain[0].cost);
                EXPECT_EQ(quick[1].cost, plain[1].cost);
                EXPECT_EQ(quick[1].direction, plain[1].direction);
            }
        }
    }
}

TEST(RememberedWords, TheClassTableAgreesWithThePredicatesEverywhere) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        ASSERT_EQ(classesOf(c), classesByPredicates(c)) << std::hex << static_cast<unsigned>(c);
    }
}

} // namespace
} // namespace sorviken::detection
