#include "LayoutChoice.h"

#include <gtest/gtest.h>

namespace sorviken::desktop {
namespace {

const SessionLayout kUs{"us", "English (US)"};
const SessionLayout kRu{"ru", "Russian"};

struct ScriptCase {
    const char* name;
    const char* original;
    const char* converted;
    std::optional<LayoutScript> expected;
};

class LastChangedWordTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(LastChangedWordTest, GivesTheScriptOfTheLastWordConverted) {
    EXPECT_EQ(scriptOfLastChangedWord(GetParam().original, GetParam().converted),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LastChangedWordTest,
    ::testing::Values(
        ScriptCase{"IntoCyrillic", "ghbdtn vbh", "привет мир", LayoutScript::Cyrillic},
        ScriptCase{"IntoLatin", "руддщ цщкдв", "hello world", LayoutScript::Latin},
        // Mixed: the last word converted decides, not the last word.
        ScriptCase{"MixedEndingLatin", "ghbdtn руддщ", "привет hello", LayoutScript::Latin},
        ScriptCase{"MixedEndingCyrillic", "руддщ ghbdtn", "hello привет", LayoutScript::Cyrillic},
        ScriptCase{"LastWordLeftAlone", "ghbdtn Linux", "привет Linux", LayoutScript::Cyrillic},
        ScriptCase{"LastWordLeftAloneCyrillic", "руддщ мир", "hello мир", LayoutScript::Latin},
        // Punctuation that becomes a letter, and a letter that becomes
        // punctuation: the word's last letter counts.
        ScriptCase{"PunctuationIntoLetter", "ghbdtn,", "приветб", LayoutScript::Cyrillic},
        ScriptCase{"LetterIntoPunctuation", "Ghbdtn/", "Привет.", LayoutScript::Cyrillic},
        ScriptCase{"LinesAndTabs", "ghbdtn\n\tvbh\n", "привет\n\tмир\n", LayoutScript::Cyrillic},
        ScriptCase{"NothingChanged", "привет мир", "привет мир", std::nullopt},
        ScriptCase{"Empty", "", "", std::nullopt},
        ScriptCase{"OnlyPunctuationChanged", "1/2", "1.2", std::nullopt},
        // Broken bytes are passed over, not read as letters.
        ScriptCase{"BrokenBytes", "ghbdtn\xFF", "привет\xFF", LayoutScript::Cyrillic}),
    [](const auto& info) { return std::string(info.param.name); });

struct TypingCase {
    const char* name;
    std::vector<SessionLayout> layouts;
    std::optional<std::size_t> russian;
    std::optional<std::size_t> latin;
};

class LayoutTypingTest : public ::testing::TestWithParam<TypingCase> {};

TEST_P(LayoutTypingTest, FindsTheRussianAndTheLatinLayout) {
    EXPECT_EQ(layoutTyping(LayoutScript::Cyrillic, GetParam().layouts), GetParam().russian);
    EXPECT_EQ(layoutTyping(LayoutScript::Latin, GetParam().layouts), GetParam().latin);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, LayoutTypingTest,
    ::testing::Values(
        TypingCase{"UsRu", {kUs, kRu}, 1, 0}, TypingCase{"RuUs", {kRu, kUs}, 0, 1},
        // sway names them by their descriptions only, GNOME with a plus.
        TypingCase{"Descriptions", {{"", "Russian"}, {"", "English (US)"}}, 0, 1},
        TypingCase{"GnomeVariant", {{"ru+phonetic", ""}, {"us", ""}, {"ru", ""}}, 2, 1},
        // The plain layout before its variants, and ЙЦУКЕН before phonetic.
        TypingCase{"Variants", {{"us(intl)", ""}, {"ru(phonetic)", ""}, {"us", ""}}, 1, 2},
        TypingCase{"OnlyVariants", {{"us(dvorak)", ""}, {"ru(phonetic)", ""}}, 1, 0},
        TypingCase{"DescriptionVariants",
                   {{"", "English (US, intl., with dead keys)"}, {"", "Russian (phonetic)"}},
                   1,
                   0},
        // Another Latin layout where the session has no US one.
        TypingCase{"GermanRussian", {{"de", "German"}, kRu}, 1, 0},
        TypingCase{"UsBeforeGerman", {{"de", "German"}, kUs, kRu}, 2, 1},
        TypingCase{"GermanDescription", {{"", "German"}, {"", "Russian"}}, 1, 0},
        // Without a Russian layout, the Ukrainian or Belarusian one types
        // Cyrillic, as the fix converts into it; a Russian one comes first.
        TypingCase{"UkrainianGreek", {{"ua", "Ukrainian"}, {"gr", "Greek"}}, 0, std::nullopt},
        TypingCase{"UkrainianUs", {{"ua", "Ukrainian"}, kUs}, 0, 1},
        TypingCase{"BelarusianDescription", {{"", "English (US)"}, {"", "Belarusian"}}, 1, 0},
        TypingCase{"RussianBeforeUkrainian", {{"ua", "Ukrainian"}, kRu, kUs}, 1, 2},
        // Other non-Latin layouts are neither.
        TypingCase{"Greek", {{"gr", "Greek"}, kUs}, std::nullopt, 1},
        TypingCase{"OneLayout", {kUs}, std::nullopt, 0},
        TypingCase{"None", {}, std::nullopt, std::nullopt},
        // The first of equals.
        TypingCase{"TwoOfEach", {kRu, kUs, kRu, kUs}, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct AfterFixCase {
    const char* name;
    SessionLayouts session;
    const char* original;
    const char* converted;
    std::optional<std::size_t> expected;
};

class LayoutAfterFixTest : public ::testing::TestWithParam<AfterFixCase> {};

TEST_P(LayoutAfterFixTest, SwitchesOnlyBetweenTheSessionsRussianAndLatinLayouts) {
    EXPECT_EQ(layoutAfterFix(GetParam().session, GetParam().original, GetParam().converted),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fixes, LayoutAfterFixTest,
    ::testing::Values(
        AfterFixCase{"UsRuIntoCyrillic", {{kUs, kRu}, 0}, "ghbdtn", "привет", 1},
        AfterFixCase{"RuUsIntoCyrillic", {{kRu, kUs}, 1}, "ghbdtn", "привет", 0},
        AfterFixCase{"UsRuIntoLatin", {{kUs, kRu}, 1}, "руддщ", "hello", 0},
        AfterFixCase{"RuUsIntoLatin", {{kRu, kUs}, 0}, "руддщ", "hello", 1},
        AfterFixCase{"MixedIntoLatin", {{kUs, kRu}, 1}, "ghbdtn руддщ", "привет hello", 0},
        // Already there: nothing to do.
        AfterFixCase{"AlreadyRussian", {{kUs, kRu}, 1}, "ghbdtn", "привет", std::nullopt},
        AfterFixCase{"NothingChanged", {{kUs, kRu}, 0}, "привет", "привет", std::nullopt},
        // From a third layout to the one wanted.
        AfterFixCase{"FromGerman", {{{"de", "German"}, kUs, kRu}, 0}, "руддщ", "hello", 1},
        // A session without either layout is left as it is.
        AfterFixCase{"OnlyUs", {{kUs}, 0}, "ghbdtn", "привет", std::nullopt},
        AfterFixCase{"OnlyRussian", {{kRu}, 0}, "руддщ", "hello", std::nullopt},
        AfterFixCase{
            "UkrainianUs", {{{"ua", "Ukrainian"}, kUs}, 1}, "руддщ", "hello", std::nullopt},
        AfterFixCase{
            "UsUkrainianIntoCyrillic", {{kUs, {"ua", "Ukrainian"}}, 0}, "ghbdsn", "привіт", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayoutToRestoreTest, GivesTheRememberedLayoutWhileTheSessionStillHasIt) {
    const SessionLayouts usRu{{kUs, kRu}, 1};
    EXPECT_EQ(layoutToRestore(usRu, {0, "us"}), 0u);
    EXPECT_EQ(layoutToRestore(usRu, {1, "ru"}), 1u);
    // The layouts changed since: another layout in that place, or none.
    EXPECT_EQ(layoutToRestore(SessionLayouts{{kRu, kUs}, 0}, {0, "us"}), std::nullopt);
    EXPECT_EQ(layoutToRestore(SessionLayouts{{kUs}, 0}, {1, "ru"}), std::nullopt);
    // Named by description where the session gives no code.
    EXPECT_EQ(layoutToRestore(SessionLayouts{{{"", "English (US)"}, {"", "Russian"}}, 1},
                              {0, "English (US)"}),
              0u);
}

} // namespace
} // namespace sorviken::desktop
