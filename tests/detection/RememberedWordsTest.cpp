// The fast judge against the plain one: remembering the readings of words
// met before, and classifying characters by table, must never change a
// judgement.

#include "CharacterClasses.h"
#include "LineJudge.h"

#include <gtest/gtest.h>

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

void expectJudgedAlike(const std::vector<std::string>& lines) {
    LineJudge remembering(LineJudge::Memory::RememberWords);
    LineJudge plain(LineJudge::Memory::ScoreEveryWord);
    // Twice over, so that the second time every word that fits is met again.
    for (int round = 0; round < 2; ++round) {
        for (const std::string& line : lines) {
            const std::string expected = judged(plain, line);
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
    }
}

TEST(RememberedWords, RealTextJudgedAsByThePlainJudge) {
    // The same words in other sentences, at other places, with other
    // punctuation at their edges, and in both layouts.
    expectJudgedAlike({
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
    });
}

// Lines of random words over the keys that matter: Latin letters and the
// keys that are letters on the other layout, Cyrillic letters, digits,
// joiners, punctuation and a byte that is no UTF-8. Short words repeat
// often, and so many different ones share the remembered slots.
std::vector<std::string> randomLines(unsigned seed, std::size_t count) {
    static const std::vector<std::string> keys = {
        "a", "e", "g", "h", "k", "l", "q", "z",  "G", "Q", ",", ".",    ";", "'",
        "[", "]", "`", "а", "е", "р", "у", "д",  "щ", "ё", "Ж", "Ё",    "0", "7",
        "-", "/", "_", "@", "?", "!", "&", "\"", ":", "(", "№", "\xFF", "ß"};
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
    expectJudgedAlike(randomLines(19, 4000));
}

TEST(RememberedWords, TheClassTableAgreesWithThePredicatesEverywhere) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        ASSERT_EQ(classesOf(c), classesByPredicates(c)) << std::hex << static_cast<unsigned>(c);
    }
}

} // namespace
} // namespace sorviken::detection
