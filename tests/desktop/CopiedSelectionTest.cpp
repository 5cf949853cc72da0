/*
 * Checks how copied text is judged to be a selection or a line copied with nothing selected, and
 * which text may count as the line before the caret. The first judgement runs as a table through
 * one parameterized test, and the second is a few direct calls. Both take plain strings, so the
 * cases need neither a clipboard nor an editor.
 */
#include "CopiedSelection.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace sorviken::desktop {
namespace {

struct CopyCase {
    const char* name;
    std::optional<std::string> copied;
    // Absent and empty are distinct inputs here, but for an unknown editor's copy ending in a line
    // break both lead to the same answer: no selection.
    std::optional<std::string> primaryBefore;
    // True does not settle the answer by itself: "ghbdtn\n" matching the primary selection is
    // still a selection, while "ghbdtn vbh\n" against "vbh" is not.
    bool copiesWithoutSelection;
    bool isSelection;
};

void PrintTo(const CopyCase& c, std::ostream* out) {
    *out << c.name;
}

class CopyIsSelectionTest : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyIsSelectionTest, TellsASelectionFromACopiedLine) {
    const CopyCase& c = GetParam();
    EXPECT_EQ(copyIsSelection(c.copied, c.primaryBefore, c.copiesWithoutSelection), c.isSelection);
}

INSTANTIATE_TEST_SUITE_P(
    Copies, CopyIsSelectionTest,
    ::testing::Values(
        CopyCase{"SelectionShownAsPrimary", "ghbdtn", "ghbdtn", false, true},
        CopyCase{"SelectedLineWithItsBreakShownAsPrimary", "ghbdtn\n", "ghbdtn\n", true, true},
        CopyCase{"NoPrimaryInAPlainProgram", "ghbdtn", std::nullopt, false, true},
        CopyCase{"OldPrimaryInAPlainProgram", "ghbdtn", "something else", false, true},
        // A line editor's whole-line copy: the line and its break, while
        // the primary selection holds an older selection or nothing.
        CopyCase{"LineCopiedByALineEditor", "ghbdtn vbh\n", "vbh", true, false},
        CopyCase{"LineEditorWithoutPrimary", "ghbdtn vbh", std::nullopt, true, false},
        // An editor that the table does not know: the shape gives it away.
        CopyCase{"UnknownEditorsLineCopy", "ghbdtn vbh\n", std::nullopt, false, false},
        CopyCase{"UnknownEditorsLineCopyWithCarriageReturn", "ghbdtn vbh\r\n", "", false, false},
        CopyCase{"NothingCopied", std::nullopt, std::nullopt, false, false},
        CopyCase{"EmptyCopy", "", "", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IsLineBeforeCaretTest, RefusesACopyThatCrossesALineBreak) {
    // Text without a break passes, even empty text; a break refuses it at the end as well as in
    // the middle.
    EXPECT_TRUE(isLineBeforeCaret("I said ghbdtn"));
    EXPECT_TRUE(isLineBeforeCaret(""));
    EXPECT_FALSE(isLineBeforeCaret("ghbdtn vbh\n"));
    EXPECT_FALSE(isLineBeforeCaret("first\r\nsecond"));
}

} // namespace
} // namespace sorviken::desktop
