// The text area as the conversion pass's line store, on a bare text area.

#include "MemoLineStore.h"
#include "Perevod.h"
#include "WindowFixture.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <string>

namespace sorviken::testing {
namespace {

class MemoLineStoreTest : public ::testing::Test {
protected:
    QWidget form;
    QPlainTextEdit& memo = *new QPlainTextEdit(&form);
    QCheckBox& all = *new QCheckBox(&form);
    QRadioButton& engRus = *new QRadioButton(&form);
    QRadioButton& rusEng = *new QRadioButton(&form);
    MemoLineStore store{memo, all, engRus, rusEng};

    // What the text area held each time it reported a change.
    QStringList textAtEachChange;

    void SetUp() override {
        memo.setPlainText(QStringLiteral("ghbdtn\n\nvbh"));
        QObject::connect(&memo, &QPlainTextEdit::textChanged,
                         [this] { textAtEachChange << memo.toPlainText(); });
    }
};

TEST_F(MemoLineStoreTest, LinesAreTheTextBlocks) {
    ASSERT_EQ(store.lineCount(), 3u);
    EXPECT_EQ(store.readLine(0), u"ghbdtn");
    EXPECT_EQ(store.readLine(1), u"");
    EXPECT_EQ(store.readLine(2), u"vbh");
    EXPECT_EQ(store.readLine(3), u"");
    EXPECT_EQ(store.readLine(1000), u"");
}

TEST_F(MemoLineStoreTest, ReadsTheRawCharactersOfALine) {
    // Plain-text export would make a space and a line break of these two.
    memo.setPlainText(QStringLiteral("a\u00A0b\u2028c"));
    ASSERT_EQ(store.lineCount(), 1u);
    EXPECT_EQ(store.readLine(0), u"a\u00A0b\u2028c");
}

TEST_F(MemoLineStoreTest, AReplacementChangesThatLineOnlyAndIsReportedBeforeItReturns) {
    store.replaceLine(2, u"мир");
    EXPECT_EQ(textAtEachChange, QStringList{"ghbdtn\n\nмир"});
    EXPECT_EQ(linesOf(memo), (QStringList{"ghbdtn", "", "мир"}));
}

TEST_F(MemoLineStoreTest, TheSameTextWrittenBackIsStillAChange) {
    store.replaceLine(0, u"ghbdtn");
    EXPECT_EQ(textAtEachChange.size(), 1);
    EXPECT_EQ(linesOf(memo), (QStringList{"ghbdtn", "", "vbh"}));
}

TEST_F(MemoLineStoreTest, AnEmptyLineWrittenBackEmptyIsNoChange) {
    store.replaceLine(1, u"");
    EXPECT_TRUE(textAtEachChange.isEmpty());
}

TEST_F(MemoLineStoreTest, ALineBeyondTheEndIsNeitherCreatedNorReported) {
    store.replaceLine(3, u"x");
    store.replaceLine(50, u"x");
    EXPECT_TRUE(textAtEachChange.isEmpty());
    EXPECT_EQ(linesOf(memo), (QStringList{"ghbdtn", "", "vbh"}));
}

TEST_F(MemoLineStoreTest, ReplacementsStayOutOfTheUndoHistory) {
    memo.moveCursor(QTextCursor::End);
    memo.insertPlainText(QStringLiteral("typed"));
    ASSERT_TRUE(memo.document()->isUndoAvailable());

    store.replaceLine(0, u"привет");
    EXPECT_FALSE(memo.document()->isUndoAvailable());
    memo.undo();
    EXPECT_EQ(linesOf(memo), (QStringList{"привет", "", "vbhtyped"}));
    EXPECT_TRUE(memo.document()->isUndoRedoEnabled());
}

TEST_F(MemoLineStoreTest, TheDirectionComesFromTheControls) {
    EXPECT_FALSE(store.allChecked() || store.engRusChecked() || store.rusEngChecked());
    all.setChecked(true);
    rusEng.setChecked(true);
    EXPECT_TRUE(store.allChecked());
    EXPECT_FALSE(store.engRusChecked());
    EXPECT_TRUE(store.rusEngChecked());
}

TEST_F(MemoLineStoreTest, APassConvertsEveryLineAndKeepsTheirNumberAndLengths) {
    engRus.setChecked(true);
    perevod(store);
    EXPECT_EQ(linesOf(memo), (QStringList{"привет", "", "мир"}));
    EXPECT_EQ(textAtEachChange.size(), 2); // the empty line changed nothing
}

TEST_F(MemoLineStoreTest, ALongLineIsConvertedWhole) {
    const QString line = QStringLiteral("ghbdtn ").repeated(2000); // 14000 characters
    memo.setPlainText(line + QStringLiteral("\nvbh"));
    engRus.setChecked(true);
    perevod(store);
    const QStringList lines = linesOf(memo);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("привет ").repeated(2000));
    EXPECT_EQ(lines[1], QStringLiteral("мир"));
}

TEST_F(MemoLineStoreTest, AChangeHandlerThatEmptiesTheTextAreaEndsThePassEmpty) {
    // As the window's handler does while the start-up hint shows.
    bool emptied = false;
    QObject::connect(&memo, &QPlainTextEdit::textChanged, [&] {
        if (!emptied) {
            emptied = true;
            memo.clear();
        }
    });
    engRus.setChecked(true);
    perevod(store);
    EXPECT_EQ(linesOf(memo), QStringList{QString()});
}

} // namespace
} // namespace sorviken::testing
