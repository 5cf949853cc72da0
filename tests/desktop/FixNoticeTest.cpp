/*
 * Checks how a finished fix is named and shown to the user. kindOfFix compares the fix just done
 * with the one remembered before it, and fixStatus turns that kind into a status line, so the
 * table runs the two in a chain. conversionSummary is checked apart, on the two texts alone.
 */
#include "FixNotice.h"

#include <gtest/gtest.h>

namespace sorviken::desktop {
namespace {

TEST(FixNoticeTest, TellsTheUndoTheWordsBeforeTheCaretAndTheSelectionApart) {
    const RememberedFix selection{"ghbdtn", "привет", "window 7"};
    const RememberedFix beforeCaret{"vbh", "мир", "window 7", std::string("ghbdtn vbh")};
    // The first record's texts swapped round, in the same window: that pairing makes a fix an
    // undo.
    const RememberedFix undo{"привет", "ghbdtn", "window 7"};
    const RememberedFix sameTextElsewhere{"привет", "ghbdtn", "window 9"};
    struct Case {
        const RememberedFix& done;
        std::optional<RememberedFix> before;
        FixKind kind;
        std::string status;
    };
    const Case cases[] = {
        {selection, std::nullopt, FixKind::Selection, "the selection was fixed"},
        {beforeCaret, std::nullopt, FixKind::BeforeCaret, "the words before the caret were fixed"},
        {undo, selection, FixKind::Undo, "the last fix was undone"},
        // The same texts in another window are a new fix there.
        {sameTextElsewhere, selection, FixKind::Selection, "the selection was fixed"},
        {selection, beforeCaret, FixKind::Selection, "the selection was fixed"},
    };
    for (const Case& c : cases) {
        const FixKind kind = kindOfFix(c.done, c.before);
        EXPECT_EQ(kind, c.kind) << c.done.original << " -> " << c.done.converted;
        EXPECT_EQ(fixStatus(kind), c.status);
    }
    // No row of the table yields this kind, so its status is asked for directly.
    EXPECT_EQ(fixStatus(FixKind::Clipboard), "the clipboard's text was fixed");
}

TEST(FixNoticeTest, TheSummaryIsOneShortLineOnEachSide) {
    EXPECT_EQ(conversionSummary("ghbdtn vbh", "привет мир").toStdString(),
              "ghbdtn vbh → привет мир");
    EXPECT_EQ(conversionSummary("ghbdtn\n\tvbh", "привет\nмир").toStdString(),
              "ghbdtn vbh → привет мир");
    // The limit of 4 holds for each side by itself, and the ellipsis comes on top of it.
    EXPECT_EQ(conversionSummary("abcdefghij", "абвгдежзий", 4).toStdString(), "abcd… → абвг…");
    // Never between the two halves of a character beyond the first plane.
    EXPECT_EQ(conversionSummary("abc😀d", "x", 4).toStdString(), "abc… → x");
}

} // namespace
} // namespace sorviken::desktop
