/*
 * Checks the tables and language model behind the detection: key conversion against the core's
 * slower walk, which characters can belong to a word, and which of two readings of a word costs
 * less. The lexicon lookup takes a language's symbol numbers, so words pass through symbolOf
 * first, while readingCost takes the characters and works out the language itself.
 */
#include "KeyReadings.h"
#include "LanguageModel.h"

#include <gtest/gtest.h>

namespace sorviken::detection {
namespace {

// The detector's tables hold for every character of the Basic Multilingual
// Plane what the core's walk gives, in both directions.
TEST(KeyReadings, EqualTheWalkForEveryCharacter) {
    for (Direction direction : {Direction::EngRus, Direction::RusEng}) {
        for (char32_t c = 0; c < 0x10000; ++c) {
            // ASSERT ends the test at the first character that differs, so one broken table does
            // not report thousands of failures.
            ASSERT_EQ(convertCharacter(direction, c), convertCodePointByWalk(direction, c))
                << directionName(direction) << " U+" << std::hex << static_cast<int>(c);
        }
    }
}

TEST(KeyReadings, WordCharactersAreLettersOnEitherLayout) {
    // The punctuation here shares keys with Russian letters: a comma is б, [ is х, and { is the
    // capital Х.
    for (char32_t c : {U'a', U'Z', U'я', U'Ё', U',', U'.', U';', U'\'', U'[', U']', U'`', U'{',
                       U'}', U'"', U':', U'<', U'>', U'~'}) {
        EXPECT_TRUE(isWordCharacter(c)) << static_cast<int>(c);
    }
    // These keys give no letter on either layout, and і is Cyrillic but not Russian.
    for (char32_t c : {U'?', U'/', U'&', U'-', U'1', U' ', U'№', U'«', U'і'}) {
        EXPECT_FALSE(isWordCharacter(c)) << static_cast<int>(c);
    }
}

std::vector<int> symbols(Language language, std::u32string_view word) {
    std::vector<int> out;
    for (char32_t c : word) {
        out.push_back(symbolOf(language, c));
    }
    return out;
}

TEST(LanguageModel, KnowsTheFrequentAndTheShortWords) {
    for (std::u32string_view w : {U"и", U"не", U"что", U"для", U"это"}) {
        const auto s = symbols(Language::Russian, w);
        EXPECT_EQ(lexiconTier(Language::Russian, s.data(), s.size()), 0);
    }
    for (std::u32string_view w : {U"the", U"and", U"i", U"file"}) {
        const auto s = symbols(Language::English, w);
        EXPECT_EQ(lexiconTier(Language::English, s.data(), s.size()), 0);
    }
    const auto absent = symbols(Language::Russian, U"ъьы");
    EXPECT_FALSE(lexiconTier(Language::Russian, absent.data(), absent.size()));
}

// The trigrams tell a word from its mistyped form, in both languages.
TEST(LanguageModel, SpellsRealWordsCheaperThanMistypedOnes) {
    const struct {
        std::u32string_view russian;
        std::u32string_view english;
        Language real;
    } pairs[] = {
        {U"привет", U"ghbdtn", Language::Russian},
        {U"неблокирующем", U"ytkjrbhe.otv", Language::Russian},
        {U"руддщ", U"hello", Language::English},
        {U"шьзщкефте", U"important", Language::English},
    };
    for (const auto& p : pairs) {
        const auto ru = readingCost(p.russian.data(), p.russian.size());
        const auto en = readingCost(p.english.data(), p.english.size());
        // Both readings must exist before the lines below dereference them.
        ASSERT_TRUE(ru && en);
        EXPECT_EQ(ru->language, Language::Russian);
        EXPECT_EQ(en->language, Language::English);
        // One comparison serves both languages: привет must cost less than ghbdtn, while руддщ
        // must not cost less than hello.
        EXPECT_EQ(ru->cost < en->cost, p.real == Language::Russian);
    }
    const std::u32string_view mixed = U"приbет";
    EXPECT_FALSE(readingCost(mixed.data(), mixed.size())) << "letters of both alphabets";
    const std::u32string_view none = U"--";
    EXPECT_FALSE(readingCost(none.data(), none.size()));
}

} // namespace
} // namespace sorviken::detection
