#include "FixConversion.h"
#include "CaretSteps.h"

#include "FixRequests.h"

#include "ApplicationIdentity.h"
#include "UserPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace sorviken::desktop {
namespace {

// One selection and what it becomes. The name also serves as the test's name, so it must be unique
// and hold no spaces or punctuation.
struct SelectionCase {
    const char* name;
    FixRequest request;
    const char* selected;
    const char* expected;
};

void PrintTo(const SelectionCase& c, std::ostream* out) {
    *out << c.name;
}

class ReplacementOfSelectionTest : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(ReplacementOfSelectionTest, GivesWhatTheSelectionBecomes) {
    EXPECT_EQ(replacementOfSelection(GetParam().request, GetParam().selected), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ReplacementOfSelectionTest,
    ::testing::Values(
        // The automatic direction leaves the words typed as meant alone.
        SelectionCase{"MixedWords", automatic(), "I said ghbdtn", "I said привет"},
        // Where no word looks mistyped, the key still does something: both ways.
        SelectionCase{"NothingMistyped", automatic(), "привет мир", "ghbdtn vbh"},
        SelectionCase{"GivenDirection", inDirection(Direction::EngRus), "I said ghbdtn",
                      "Ш ыфшв привет"},
        SelectionCase{"Full", inDirection(Direction::Full), "ghbdtn, руддщ", "приветб hello"},
        // The text the last fix produced gives back what was there.
        SelectionCase{"LastFixUndone",
                      FixRequest{Direction::Full, true,
                                 RememberedFix{"ghbdtn", "привет", "", std::nullopt}, false},
                      "привет", "ghbdtn"},
        SelectionCase{"OtherTextThanTheLastFix",
                      FixRequest{Direction::Full, true,
                                 RememberedFix{"ghbdtn", "привет", "", std::nullopt}, false},
                      "vbh", "мир"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplacementBeforeCaretTest, TakesTheMistypedWordsAtTheEndOfTheLine) {
    const auto found = replacementBeforeCaret(automatic(), "I said ghbdtn vbh");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->original, "ghbdtn vbh");
    EXPECT_EQ(found->replacement, "привет мир");
    // The count covers the replaced text with its space: 6 + 1 + 3 = 10 characters.
    EXPECT_EQ(found->characterCount, 10u);
}

TEST(ReplacementBeforeCaretTest, NothingWhereTheLineEndsInAWordTypedAsMeant) {
    EXPECT_FALSE(replacementBeforeCaret(automatic(), "ghbdtn said I"));
    EXPECT_FALSE(replacementBeforeCaret(automatic(), ""));
}

struct InDirectionCase {
    const char* name;
    Direction direction;
    const char* line;
    std::optional<std::string> original; // none: nothing is replaced
    std::string replacement;
};

void PrintTo(const InDirectionCase& c, std::ostream* out) {
    *out << c.name;
}

class ReplacementBeforeCaretInDirectionTest : public ::testing::TestWithParam<InDirectionCase> {};

// In a direction asked for, the trailing words that it changes wholly.
TEST_P(ReplacementBeforeCaretInDirectionTest, TakesTheTrailingWordsTheDirectionChanges) {
    const InDirectionCase& c = GetParam();
    const auto found = replacementBeforeCaret(inDirection(c.direction), c.line);
    ASSERT_EQ(found.has_value(), c.original.has_value());
    if (found) {
        EXPECT_EQ(found->original, *c.original);
        EXPECT_EQ(found->replacement, c.replacement);
        EXPECT_EQ(found->characterCount, characterCount(*c.original));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ReplacementBeforeCaretInDirectionTest,
    ::testing::Values(
        InDirectionCase{"LatinAfterCyrillic", Direction::EngRus, "Он сказал ghbdtn vbh",
                        "ghbdtn vbh", "привет мир"},
        // Under ENG -> RUS every Latin word changes: the run goes back to
        // the line's first word that is no Latin word.
        InDirectionCase{"LatinLine", Direction::EngRus, "I said ghbdtn", "I said ghbdtn",
                        "Ш ыфшв привет"},
        InDirectionCase{"PunctuationGoesAlong", Direction::EngRus, "скажи ghbdtn,", "ghbdtn,",
                        "приветб"},
        InDirectionCase{"SpacesBeforeTheCaretStay", Direction::EngRus, "скажи ghbdtn  ", "ghbdtn  ",
                        "привет  "},
        // Words are split where the judgement splits them: at a no-break
        // space too.
        InDirectionCase{"NoBreakSpaceBetween", Direction::EngRus, "скажи\u00A0ghbdtn", "ghbdtn",
                        "привет"},
        InDirectionCase{"CyrillicUnderRusEng", Direction::RusEng, "say руддщ цщкдв", "руддщ цщкдв",
                        "hello world"},
        // A word the direction leaves alone ends the run; a word of it
        // left alone means nothing to do.
        InDirectionCase{"LastWordUnchanged", Direction::EngRus, "ghbdtn привет", std::nullopt, ""},
        InDirectionCase{"MixedWord", Direction::EngRus, "скажи ghbпривет", std::nullopt, ""},
        InDirectionCase{"OtherScript", Direction::EngRus, "ghbdtn \u03b1\u03b2", std::nullopt, ""},
        InDirectionCase{"DigitsAlone", Direction::EngRus, "ghbdtn 42", std::nullopt, ""},
        InDirectionCase{"Empty", Direction::Full, "", std::nullopt, ""},
        InDirectionCase{"FullBothWays", Direction::Full, "1. ghbdtn руддщ", "ghbdtn руддщ",
                        "привет hello"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplacementBeforeCaretTest, UndoesTheLastFixJustBeforeTheCaret) {
    const FixRequest again{Direction::Full, true,
                           RememberedFix{"ghbdtn vbh", "привет мир", "", std::nullopt}, false};
    const auto found = replacementBeforeCaret(again, "Он сказал привет мир");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->original, "привет мир");
    EXPECT_EQ(found->replacement, "ghbdtn vbh");
    EXPECT_EQ(found->characterCount, 10u);
}

TEST(CharacterCountTest, CountsCodePoints) {
    EXPECT_EQ(characterCount(""), 0u);
    EXPECT_EQ(characterCount("abc"), 3u);
    EXPECT_EQ(characterCount("привет"), 6u);
    // The four characters take 1, 3, 1 and 4 bytes in UTF-8, so neither a byte count of 9 nor a
    // UTF-16 count of 5 would pass.
    EXPECT_EQ(characterCount("a\u20ACb\U0001F600"), 4u);
}

TEST(CountsOneKeyPerCharacterTest, RefusesCharactersThatJoinTheOneBefore) {
    EXPECT_TRUE(countsOneKeyPerCharacter("ghbdtn, привет! \U0001F600 №1"));
    EXPECT_FALSE(countsOneKeyPerCharacter("e\u0301"));               // a combining accent
    EXPECT_FALSE(countsOneKeyPerCharacter("\U0001F44D\U0001F3FD"));  // a skin tone
    EXPECT_FALSE(countsOneKeyPerCharacter("a\u200Db"));              // a joiner
    EXPECT_FALSE(countsOneKeyPerCharacter("\U0001F1F7\U0001F1FA ")); // a flag
    EXPECT_FALSE(countsOneKeyPerCharacter("\u0928\u092E\u0938\u094D\u0924\u0947 ")); // Devanagari
}

struct StepsCase {
    const char* name;
    const char* text;
    std::size_t steps;
};

void PrintTo(const StepsCase& c, std::ostream* out) {
    *out << c.name;
}

class CaretStepsTest : public ::testing::TestWithParam<StepsCase> {};

// One step for each character as editors move the caret over it.
TEST_P(CaretStepsTest, CountsWhatOneRightMovesOver) {
    EXPECT_EQ(caretSteps(GetParam().text), GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CaretStepsTest,
    ::testing::Values(StepsCase{"Empty", "", 0}, StepsCase{"Latin", "ghbdtn, ok!", 11},
                      StepsCase{"Cyrillic", "привет мир", 10},
                      StepsCase{"CombiningAccent", "e\u0301e", 2},
                      StepsCase{"Flag", "\U0001F1F7\U0001F1FA ", 2},
                      StepsCase{"TwoFlags", "\U0001F1F7\U0001F1FA\U0001F1FA\U0001F1F8", 2},
                      StepsCase{"SkinTone", "\U0001F44D\U0001F3FD", 1},
                      StepsCase{"JoinedFamily", "\U0001F468\u200D\U0001F469\u200D\U0001F467", 1},
                      // ICU joins the conjunct, as Qt does; GTK steps into it: so
                      // the fix never steps over what stands before the words.
                      StepsCase{"Devanagari", "\u0928\u092E\u0938\u094D\u0924\u0947", 3},
                      StepsCase{"VariationSelector", "\u2764\uFE0F", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RememberedFixTest, SurvivesTheWayThereAndBackWhateverItHolds) {
    const RememberedFix fixes[] = {
        {"ghbdtn", "привет", "0x1a00004", "Он сказал "},
        {"", "", "", std::nullopt},
        {"two\nlines 1 2\n", "\n", "kwrite 3 4\n", ""},
        {"a", "b", "mousepad", std::nullopt},
        {"ghbdtn", "привет", "w", std::nullopt, RememberedLayout{1, "ru(phonetic)"}},
        {"a", "b", "", "line", RememberedLayout{0, "English (US)"}},
        {"a", "b", "", "", RememberedLayout{12, ""}},
    };
    for (const RememberedFix& fix : fixes) {
        const auto decoded = decodeRememberedFix(encodeRememberedFix(fix));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->original, fix.original);
        EXPECT_EQ(decoded->converted, fix.converted);
        EXPECT_EQ(decoded->place, fix.place);
        EXPECT_EQ(decoded->lineBefore, fix.lineBefore);
        EXPECT_EQ(decoded->layoutBefore.has_value(), fix.layoutBefore.has_value());
        if (decoded->layoutBefore && fix.layoutBefore) {
            EXPECT_EQ(decoded->layoutBefore->index, fix.layoutBefore->index);
            EXPECT_EQ(decoded->layoutBefore->name, fix.layoutBefore->name);
        }
    }
}

TEST(RememberedFixTest, RefusesWhatIsNoRecord) {
    for (const char* given :
         {"", "3 3\nabcdef", "3 3 0 - -\nab", "x y 0 - -\nabcdef", "3\nabc", "2 2 0 - -\nabcdefg",
          "-1 3 0 - -\nab", "1 1 1 - -\nabcd", "1 1 0 1 -\nab", "1 1 0 - 5\nab", "1 1 0 - -",
          "1 1 0 - -1\nab",
          // A layout of before needs its place, a space and its name.
          "1 1 0 - 2\nab12", "1 1 0 - 3\nab us", "1 1 0 - 4\nabx us", "1 1 0 - 0\nab",
          // The record of before the layout was remembered is no record.
          "1 1 0 -\nab"}) {
        EXPECT_FALSE(decodeRememberedFix(given)) << given;
    }
}

// A second press undoes the last fix only where it was made.
TEST(RememberedFixTest, HoldsOnlyInTheWindowWhereItWasMade) {
    const FixRequest second{Direction::Full, true,
                            RememberedFix{"ghbdtn", "привет", "window 1", std::nullopt}, false};
    EXPECT_TRUE(requestIn(second, "window 1").previous);
    EXPECT_FALSE(requestIn(second, "window 2").previous);
    EXPECT_FALSE(requestIn(second, "").previous);
    // A fix that names no window holds in none.
    const FixRequest nowhere{Direction::Full, true,
                             RememberedFix{"ghbdtn", "привет", "", std::nullopt}, false};
    EXPECT_FALSE(requestIn(nowhere, "").previous);
}

struct LastFixCase {
    const char* name;
    std::optional<std::string> lineBefore; // as the last fix left it
    const char* line;                      // before the caret at the second press
    bool undone;
};

void PrintTo(const LastFixCase& c, std::ostream* out) {
    *out << c.name;
}

class LastFixBeforeCaretTest : public ::testing::TestWithParam<LastFixCase> {};

// "lf" fixed to "да": the second press before the caret undoes that text
// only, as it was left, never the end of a longer word.
TEST_P(LastFixBeforeCaretTest, UndoesOnlyTheTextTheFixWroteWhereItWroteIt) {
    const LastFixCase& c = GetParam();
    const FixRequest second{Direction::EngRus, false,
                            RememberedFix{"lf", "да", "window 1", c.lineBefore}, false};
    const auto found = replacementBeforeCaret(second, c.line);
    if (c.undone) {
        ASSERT_TRUE(found);
        EXPECT_EQ(found->original, "да");
        EXPECT_EQ(found->replacement, "lf");
    } else {
        EXPECT_FALSE(found && found->replacement == "lf");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LastFixBeforeCaretTest,
    ::testing::Values(LastFixCase{"OnTheLineItLeft", "Она сказала ", "Она сказала да", true},
                      LastFixCase{"OnAnotherLineThatEndsTheSame", "Она сказала ", "Он ответил да",
                                  false},
                      LastFixCase{"TheEndOfALongerWord", std::nullopt, "да когда", false},
                      LastFixCase{"AWordOfItsOwn", std::nullopt, "ну да", true},
                      LastFixCase{"TheWholeLine", std::nullopt, "да", true},
                      LastFixCase{"ASuffixOnTheLineItLeft", "", "ыуда", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The user's word lists, read by the fix from the program's folder in the
// configuration home: a kept word stays while the others are fixed, before
// the caret too.
TEST(FixWithUserWordsTest, AKeptWordStaysInTheFix) {
    char name[] = "/tmp/fix-user-words-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::filesystem::path home = name;
    std::filesystem::create_directories(home / kApplicationId);
    std::ofstream(home / kApplicationId / "keep-words") << "ghbdtn\n";
    const char* before = std::getenv("XDG_CONFIG_HOME");
    const std::optional<std::string> saved =
        before ? std::optional<std::string>(before) : std::nullopt;
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    const std::string selection = replacementOfSelection(automatic(), "Мой логин ghbdtn, ntrcn");
    const auto caret = replacementBeforeCaret(automatic(), "Мой логин ghbdtn");
    ::unsetenv("XDG_CONFIG_HOME");
    const std::string withoutLists = replacementOfSelection(automatic(), "Мой логин ghbdtn, ntrcn");
    if (saved) {
        ::setenv("XDG_CONFIG_HOME", saved->c_str(), 1);
    }
    std::filesystem::remove_all(home);
    EXPECT_EQ(selection, "Мой логин ghbdtn, текст");
    EXPECT_FALSE(caret);
    // HOME's own lists may say otherwise; the kept word is no word of the
    // built-in model.
    if (!std::filesystem::exists(configHome(processEnvironment) / kApplicationId / "keep-words")) {
        EXPECT_EQ(withoutLists, "Мой логин привет, текст");
    }
}

} // namespace
} // namespace sorviken::desktop
