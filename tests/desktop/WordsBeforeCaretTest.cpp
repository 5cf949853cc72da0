#include "WordsBeforeCaret.h"

#include "FixRequests.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace sorviken::desktop {
namespace {

ProgramKeys keysThat(bool cuts, bool copiesLine) {
    ProgramKeys keys = defaultProgramKeys();
    keys.cuts = cuts;
    keys.copiesLineWithoutSelection = copiesLine;
    return keys;
}

TEST(TriesWordsBeforeCaretTest, OnlyWhereTheCaretCannotHaveMoved) {
    const ProgramKeys plain = keysThat(false, false);
    const ProgramKeys lineCopier = keysThat(false, true);
    const ProgramKeys cutter = keysThat(true, true);
    EXPECT_TRUE(triesWordsBeforeCaret(plain, false));
    EXPECT_TRUE(triesWordsBeforeCaret(plain, true));
    // A line copier that copied nothing still has its caret where it was.
    EXPECT_TRUE(triesWordsBeforeCaret(lineCopier, false));
    // Its copy of the line may have moved the caret to the line's start.
    EXPECT_FALSE(triesWordsBeforeCaret(lineCopier, true));
    // A copy key that cuts has taken text out of the document.
    EXPECT_FALSE(triesWordsBeforeCaret(cutter, false));
}

struct CaretBackCase {
    const char* selected;
    CaretKeys keys;
};

// However the selection was made, the keys leave nothing selected and the
// caret where it was: a selection walked back to nothing would leave
// Firefox dropping the next keys typed.
TEST(CaretBackOverTest, CollapsesOntoTheCaret) {
    const CaretBackCase cases[] = {
        {"", {0, false}},
        {"a", {0, true}},
        {"ghbdtn", {5, true}},
        {"Он сказал", {8, true}},
        {"cafe\xCC\x81", {0, true}}, // a combining mark: one key, two characters
        {"\xF0\x9F\x87\xB7\xF0\x9F\x87\xBA x", {0, true}}, // a flag
    };
    for (const auto& c : cases) {
        const CaretKeys keys = caretBackOver(c.selected);
        EXPECT_EQ(keys.extendRight, c.keys.extendRight) << c.selected;
        EXPECT_EQ(keys.right, c.keys.right) << c.selected;
    }
    EXPECT_EQ(caretBackOver(std::string(kLongestLineToStepOver + 1, 'x')).extendRight, 0);
}

struct PlanCase {
    const char* name;
    FixRequest request;
    std::optional<std::string> copiedLine;
    std::optional<std::string> replacement; // none: nothing changes
    CaretKeys keys;
};

void PrintTo(const PlanCase& c, std::ostream* out) {
    *out << c.name;
}

class PlanWordsBeforeCaretTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanWordsBeforeCaretTest, SelectsTheMistypedWordsOrPutsTheCaretBack) {
    const PlanCase& c = GetParam();
    const WordsBeforeCaretPlan plan = planWordsBeforeCaret(c.request, c.copiedLine);
    ASSERT_EQ(plan.replace.has_value(), c.replacement.has_value());
    if (plan.replace) {
        EXPECT_EQ(plan.replace->replacement, *c.replacement);
        EXPECT_TRUE(plan.whyNothing.empty());
    } else {
        EXPECT_FALSE(plan.whyNothing.empty());
    }
    EXPECT_EQ(plan.keys.extendRight, c.keys.extendRight);
    EXPECT_EQ(plan.keys.right, c.keys.right);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PlanWordsBeforeCaretTest,
    ::testing::Values(
        // "I said " stays selected for seven Shift+Right, which leave only
        // the mistyped word selected.
        PlanCase{"TrailingMistypedWord", automatic(), "I said ghbdtn", "привет", {7, false}},
        PlanCase{"WholeLineMistyped", automatic(), "ghbdtn vbh", "привет мир", {0, false}},
        PlanCase{"CyrillicBeforeTheRun", automatic(), "Он сказал ghbdtn", "привет", {10, false}},
        // The line ends in a word typed as meant: the selection is walked
        // back over the whole line but its last character, which Right
        // then leaves.
        PlanCase{"TypedAsMeant", automatic(), "ghbdtn said I", std::nullopt, {12, true}},
        // A whole line copied with its break: Shift+Home selected nothing,
        // and nothing moved.
        PlanCase{"CopiedLineWithItsBreak", automatic(), "ghbdtn vbh\n", std::nullopt, {0, false}},
        PlanCase{"CopiedTwoLines", automatic(), "first\r\nghbdtn", std::nullopt, {0, false}},
        PlanCase{"NothingCopied", automatic(), std::nullopt, std::nullopt, {0, false}},
        // An empty copy may leave an empty selection: one Right.
        PlanCase{"EmptyCopy", automatic(), "", std::nullopt, {0, true}},
        PlanCase{"TooLongToStepOver",
                 automatic(),
                 std::string(2001, 'x') + " ghbdtn",
                 std::nullopt,
                 {0, true}},
        // A combining mark before the run: the caret goes back by Right.
        PlanCase{"CombiningMarkBeforeTheRun",
                 automatic(),
                 "cafe\xCC\x81 ghbdtn",
                 std::nullopt,
                 {0, true}},
        PlanCase{"LastFixUndone",
                 FixRequest{Direction::Full, true,
                            RememberedFix{"ghbdtn vbh", "привет мир", "", std::nullopt}, false},
                 "Он сказал привет мир",
                 "ghbdtn vbh",
                 {10, false}},
        // A given direction takes the trailing words it changes wholly.
        PlanCase{"GivenDirection",
                 inDirection(Direction::EngRus),
                 "Он сказал ghbdtn",
                 "привет",
                 {10, false}},
        PlanCase{"GivenDirectionOverWordsItLeaves",
                 inDirection(Direction::EngRus),
                 "ghbdtn сказал",
                 std::nullopt,
                 {12, true}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace sorviken::desktop
