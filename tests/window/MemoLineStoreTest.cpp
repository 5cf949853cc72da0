// The text area as the conversion pass's line store, on a bare text area.

#include "MemoLineStore.h"
#include "Perevod.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

namespace sorviken::testing {
namespace {

// Tests the store through which perevod() reads and replaces lines, on bare widgets without the
// window. Replacements are kept in the store, where reads already see them, and reach the text
// area when the store is closed. The callback given to the store records the text area's content
// at each report and then runs a test's own handler, while textAreaSignals counts the widget's own
// textChanged. SetUp() opens a store at once, so tests that need another text close it, change the
// text and open a new one.
class MemoLineStoreTest : public ::testing::Test {
protected:
    // Declared first because the widgets below are created as its children and deleted with it.
    // The store comes last among the members, so it is destroyed first, while the text area it may
    // still write to exists.
    QWidget form;
    QPlainTextEdit& memo = *new QPlainTextEdit(&form);
    QCheckBox& all = *new QCheckBox(&form);
    QRadioButton& engRus = *new QRadioButton(&form);
    QRadioButton& rusEng = *new QRadioButton(&form);

    // What the text area held each time the store reported a change, and
    // each time the text area itself did.
    QStringList textAtEachChange;
    int textAreaSignals = 0;
    // Set by tests that need to act in the middle of a pass; while empty it is skipped.
    std::function<void()> onChange;
    bool recordText = true; // off for large texts: a copy per change would be quadratic

    // A store lives for one pass, as in the window.
    std::optional<MemoLineStore> store;

    void SetUp() override {
        memo.setPlainText(QStringLiteral("ghbdtn\n\nvbh"));
        // Connected after the initial setPlainText(), so that the count starts at 0.
        QObject::connect(&memo, &QPlainTextEdit::textChanged, [this] { ++textAreaSignals; });
        openStore();
    }

    void openStore() {
        store.emplace(memo, all, engRus, rusEng, [this] {
            // Recorded before onChange runs, so the list shows what the text area held at the
            // report and not what the handler made of it.
            if (recordText) {
                textAtEachChange << memo.toPlainText();
            }
            if (onChange) {
                onChange();
            }
        });
    }
    // Destroying the store ends the pass and writes the replacements into the text area. Calling
    // this with no store open does nothing.
    void closeStore() { store.reset(); }
};

TEST_F(MemoLineStoreTest, LinesAreTheTextBlocks) {
    ASSERT_EQ(store->lineCount(), 3u);
    EXPECT_EQ(store->readLine(0), u"ghbdtn");
    EXPECT_EQ(store->readLine(1), u"");
    EXPECT_EQ(store->readLine(2), u"vbh");
    // Past the end, readLine() gives the same empty text as for an empty line; lineCount() is what
    // tells the two apart. Index 3 is the first one past these three lines.
    EXPECT_EQ(store->readLine(3), u"");
    EXPECT_EQ(store->readLine(1000), u"");
}

TEST_F(MemoLineStoreTest, ReadsTheRawCharactersOfALine) {
    closeStore();
    // Plain-text export would make a space and a line break of these two.
    memo.setPlainText(QStringLiteral("a\u00A0b\u2028c"));
    openStore();
    // U+2028 breaks a line within a block but does not start a new block, so the store must count
    // one line here.
    ASSERT_EQ(store->lineCount(), 1u);
    EXPECT_EQ(store->readLine(0), u"a\u00A0b\u2028c");
}

TEST_F(MemoLineStoreTest, AReplacementIsReportedBeforeItReturnsAndShowsWhenThePassEnds) {
    store->replaceLine(2, u"мир");
    // The text area shows the pass's work once, at its end.
    EXPECT_EQ(textAtEachChange, QStringList{"ghbdtn\n\nvbh"});
    // The store answers with the new text although the text area still holds vbh.
    EXPECT_EQ(store->readLine(2), u"мир");
    closeStore();
    EXPECT_EQ(linesOf(memo), (QStringList{"ghbdtn", "", "мир"}));
}

TEST_F(MemoLineStoreTest, ReplacementsOfAnyLengthLandInTheirLine) {
    store->replaceLine(0, u"gh");           // shorter
    store->replaceLine(1, u"new");          // an empty line gets text
    store->replaceLine(2, u"vbh and more"); // longer
    EXPECT_EQ(store->readLine(0), u"gh");
    EXPECT_EQ(store->readLine(1), u"new");
    EXPECT_EQ(store->readLine(2), u"vbh and more");
    closeStore();
    EXPECT_EQ(linesOf(memo), (QStringList{"gh", "new", "vbh and more"}));

    openStore();
    // Written last line first, and with lengths that differ from the old ones, so the result must
    // not depend on the order of the calls or on positions that an earlier replacement has
    // shifted.
    store->replaceLine(2, u"");
    store->replaceLine(0, u"longer than before");
    closeStore();
    EXPECT_EQ(linesOf(memo), (QStringList{"longer than before", "new", ""}));
}

TEST_F(MemoLineStoreTest, TheSameTextWrittenBackIsStillAChangeButLeavesTheTextAreaAlone) {
    closeStore();
    memo.moveCursor(QTextCursor::End);
    // setPlainText() resets the undo history, so this insertion is what gives isUndoAvailable()
    // something to report at the end.
    memo.insertPlainText(QStringLiteral("typed"));
    openStore();
    store->replaceLine(0, u"ghbdtn");
    // The report depends on the line being written, not on its text being different.
    EXPECT_EQ(textAtEachChange.size(), 1);
    closeStore();
    EXPECT_EQ(linesOf(memo), (QStringList{"ghbdtn", "", "vbhtyped"}));
    EXPECT_TRUE(memo.document()->isUndoAvailable()); // nothing was rewritten
}

TEST_F(MemoLineStoreTest, AnEmptyLineWrittenBackEmptyIsNoChange) {
    // Unlike ghbdtn written over ghbdtn, an empty text over an empty line has no characters to
    // write and is not reported.
    store->replaceLine(1, u"");
    EXPECT_TRUE(textAtEachChange.isEmpty());
}

TEST_F(MemoLineStoreTest, ALineBeyondTheEndIsNeitherCreatedNorReported) {
    // With three lines, index 3 is the nearest one that does not exist; 50 is far out. Neither may
    // add blocks to reach the index.
    store->replaceLine(3, u"x");
    store->replaceLine(50, u"x");
    EXPECT_TRUE(textAtEachChange.isEmpty());
    EXPECT_EQ(linesOf(memo), (QStringList{"ghbdtn", "", "vbh"}));
}

TEST_F(MemoLineStoreTest, EveryChangeIsReportedOnceAndTheTextAreaAddsNoSecondReport) {
    engRus.setChecked(true);
    perevod(*store);
    closeStore();
    EXPECT_EQ(textAtEachChange.size(), 2); // the empty line changed nothing
    // Closing the store does rewrite the text area, but its textChanged must stay silent, or a
    // listener would hear of the same change twice.
    EXPECT_EQ(textAreaSignals, 0);
}

TEST_F(MemoLineStoreTest, ReplacementsStayOutOfTheUndoHistory) {
    closeStore();
    memo.moveCursor(QTextCursor::End);
    memo.insertPlainText(QStringLiteral("typed"));
    // Without a step to undo at this point, the EXPECT_FALSE below would prove nothing.
    ASSERT_TRUE(memo.document()->isUndoAvailable());

    openStore();
    store->replaceLine(0, u"привет");
    closeStore();
    EXPECT_FALSE(memo.document()->isUndoAvailable());
    memo.undo();
    EXPECT_EQ(linesOf(memo), (QStringList{"привет", "", "vbhtyped"}));
    // The history was emptied, not switched off, so edits made after the pass can be undone again.
    EXPECT_TRUE(memo.document()->isUndoRedoEnabled());
}

TEST_F(MemoLineStoreTest, TheDirectionComesFromTheControls) {
    EXPECT_FALSE(store->allChecked() || store->engRusChecked() || store->rusEngChecked());
    // The store was opened before the controls are set, so it has to ask them at each call and not
    // keep what they showed when it was built.
    all.setChecked(true);
    rusEng.setChecked(true);
    EXPECT_TRUE(store->allChecked());
    EXPECT_FALSE(store->engRusChecked());
    EXPECT_TRUE(store->rusEngChecked());
}

TEST_F(MemoLineStoreTest, APassConvertsEveryLineAndKeepsTheirNumberAndLengths) {
    engRus.setChecked(true);
    perevod(*store);
    closeStore();
    // Each key gives one letter, so привет fills the same six places as ghbdtn.
    EXPECT_EQ(linesOf(memo), (QStringList{"привет", "", "мир"}));
    EXPECT_EQ(textAtEachChange.size(), 2); // the empty line changed nothing
}

TEST_F(MemoLineStoreTest, ALongLineIsConvertedWhole) {
    closeStore();
    const QString line = QStringLiteral("ghbdtn ").repeated(2000); // 14000 characters
    memo.setPlainText(line + QStringLiteral("\nvbh"));
    openStore();
    engRus.setChecked(true);
    perevod(*store);
    closeStore();
    const QStringList lines = linesOf(memo);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("привет ").repeated(2000));
    EXPECT_EQ(lines[1], QStringLiteral("мир"));
}

TEST_F(MemoLineStoreTest, AChangeHandlerThatEmptiesTheTextAreaEndsThePassEmpty) {
    // As the window's handler does while the start-up hint shows.
    onChange = [this] {
        onChange = nullptr;
        memo.clear();
    };
    engRus.setChecked(true);
    perevod(*store);
    closeStore();
    EXPECT_EQ(linesOf(memo), QStringList{QString()});
    // After the first report the text is gone, so the remaining lines go unreported, and closing
    // the store must not write привет into the emptied text area.
    EXPECT_EQ(textAtEachChange.size(), 1);

    // The text area still works as an editor afterwards.
    memo.insertPlainText(QStringLiteral("abc"));
    EXPECT_EQ(linesOf(memo), QStringList{QStringLiteral("abc")});
}

TEST_F(MemoLineStoreTest, AChangeHandlersOwnEditIsKeptAndThePassGoesOn) {
    closeStore();
    memo.setPlainText(QStringLiteral("ghbdtn\nvbh\nrfr"));
    int reports = 0;
    onChange = [&] {
        if (++reports == 2) {
            QTextCursor(memo.document()).insertText(QStringLiteral("typed "));
        }
    };
    openStore();
    engRus.setChecked(true);
    perevod(*store);
    closeStore();
    const QStringList lines = linesOf(memo);
    ASSERT_EQ(lines.size(), 3);
    // Only the start of the line is checked: the handler's text must survive.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("typed "))) << lines[0].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("как")); // converted after the edit
}

// A few changed lines are rewritten one by one, a text that changed
// throughout as a whole; either way the user finds the text area as left.
class MemoLineStoreWriteTest : public MemoLineStoreTest,
                               public ::testing::WithParamInterface<bool> {
protected:
    bool changedThroughout() const { return GetParam(); }
};

TEST_P(MemoLineStoreWriteTest, TheTextTheCaretTheSelectionAndTheViewAreAsLeft) {
    closeStore();
    QStringList lines;
    for (int i = 0; i < 500; ++i) {
        const QString words = changedThroughout() || i == 250 ? QStringLiteral("ghbdtn vbh %1 ")
                                                              : QStringLiteral("привет мир %1 ");
        lines << words.arg(i).repeated(20);
    }
    // Plain-text export would make a space and a line break of these two.
    lines[10] = QStringLiteral("a\u00A0b\u2028c ghbdtn");
    memo.resize(300, 200);
    memo.setPlainText(lines.join(QLatin1Char('\n')));
    QTextCursor caret(memo.document()->findBlockByNumber(250));
    caret.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 3);
    caret.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 4); // inside "bdtn"
    memo.setTextCursor(caret);
    // Set after the caret, because placing the caret can scroll it into view and disturb the
    // chosen position. The vertical bar of a plain text edit counts lines, not pixels.
    memo.verticalScrollBar()->setValue(240);
    memo.horizontalScrollBar()->setValue(40);
    const int anchor = memo.textCursor().anchor();
    const int position = memo.textCursor().position();
    const int firstChange = memo.document()->findBlockByNumber(10).position();
    // The setPlainText() above was counted too; from here on the count covers the pass alone.
    textAreaSignals = 0;

    openStore();
    engRus.setChecked(true);
    perevod(*store);
    QList<int> changedFrom;
    // Connected once perevod() has returned, so it sees just the edits made by closing the store.
    // It listens to the document because the text area's own signal is expected to stay silent.
    QObject::connect(memo.document(), &QTextDocument::contentsChange,
                     [&](int from, int, int) { changedFrom << from; });
    closeStore();

    const QStringList after = linesOf(memo);
    ASSERT_EQ(after.size(), 500);
    EXPECT_EQ(after[10], QStringLiteral("ф\u00A0и\u2028с привет"));
    EXPECT_EQ(after[250], QStringLiteral("привет мир 250 ").repeated(20));
    EXPECT_EQ(after[499], QStringLiteral("привет мир 499 ").repeated(20));
    EXPECT_EQ(memo.textCursor().anchor(), anchor);
    EXPECT_EQ(memo.textCursor().position(), position);
    // Characters 3 to 6 of the line were "dtn " and are "вет " now: the selection keeps its places
    // while the text beneath it is converted.
    EXPECT_EQ(memo.textCursor().selectedText(), QStringLiteral("вет "));
    EXPECT_EQ(memo.verticalScrollBar()->value(), 240);
    EXPECT_EQ(memo.horizontalScrollBar()->value(), 40);
    EXPECT_EQ(textAreaSignals, 0);
    // Also protects min_element() below, whose result must not be dereferenced for an empty list.
    ASSERT_FALSE(changedFrom.isEmpty());
    if (!changedThroughout()) {
        // The lines above the first changed one were left as they were.
        EXPECT_EQ(*std::min_element(changedFrom.begin(), changedFrom.end()), firstChange);
    }
}

INSTANTIATE_TEST_SUITE_P(FewLinesOrThroughout, MemoLineStoreWriteTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ChangedThroughout" : "FewLinesChanged";
                         });

TEST_F(MemoLineStoreTest, ALargeTextShowsTheBusyCursorWhileThePassRuns) {
    closeStore();
    memo.setPlainText(QStringLiteral("ghbdtn\n").repeated(50'000));
    bool busyDuringThePass = false;
    recordText = false;
    onChange = [&] {
        // Looked up inside the callback, so while the pass is running; the pointer is null when no
        // override is set. Each report overwrites the flag, which ends up with the state at the
        // last one.
        const QCursor* cursor = QApplication::overrideCursor();
        busyDuringThePass = cursor && cursor->shape() == Qt::WaitCursor;
    };
    openStore();
    engRus.setChecked(true);
    perevod(*store);
    closeStore();
    EXPECT_TRUE(busyDuringThePass);
    // Override cursors are stacked for the whole application, so one left behind would keep the
    // busy cursor over every window.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace sorviken::testing
