// Lines too long for the text engine are drawn wrapped at the text area's
// width; ordinary lines scroll sideways. Either way a line stays one text
// block, which the pass converts whole.

#include "LongLineWrapping.h"
#include "WindowFixture.h"

#include <QClipboard>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextLayout>

namespace sorviken::testing {
namespace {

// Checks when the text area changes between sideways scrolling and wrapping, with lines built from
// repeated words in either layout. Tests paste through the clipboard, then read the wrap mode from
// the document and the row counts from the block layouts. The mode belongs to the whole document,
// so one line of kLong characters makes shorter lines wrap too. Wrapping is expected as soon as
// the long line is there, while the way back is awaited with waitFor().
constexpr qsizetype kLong = LongLineWrapping::kLongLineCharacters;

// `count` characters of `words` repeated: "ghbdtn vbh ..." cut to size.
QString repeatedTo(qsizetype count, const QString& words) {
    QString line;
    // Adds whole copies and cuts afterwards, so the result has exactly `count` characters. For 13
    // and the 11 characters of "ghbdtn vbh ", two rounds give 22, cut to "ghbdtn vbh gh". `words`
    // must not be empty, or the loop would not end.
    while (line.size() < count) {
        line += words;
    }
    line.truncate(count);
    return line;
}

// Wrong-layout Latin words, and the same line converted from English to
// Russian keys.
QString latinLine(qsizetype count) {
    return repeatedTo(count, QStringLiteral("ghbdtn vbh "));
}
// Both patterns are 11 characters long with the words at the same places, so this matches
// latinLine(count) letter for letter even where the cut falls inside a word.
QString russianLine(qsizetype count) {
    return repeatedTo(count, QStringLiteral("привет мир "));
}

class LongLineTest : public WindowTest {
protected:
    // Callers click into the text area first: while the hint shows, the first change empties the
    // text area and the pasted text would be lost with it.
    void paste(const QString& text) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(form->Memo, Qt::Key_V, Qt::ControlModifier);
    }

    // The document's default option holds for all its blocks, so the answer is about the whole
    // text and not about one line.
    bool wrapped() const {
        return form->Memo->document()->defaultTextOption().wrapMode() != QTextOption::NoWrap;
    }

    // How many rows of glyphs the block takes on screen, once laid out.
    int rowsOf(int blockNumber) const {
        const QTextBlock block = form->Memo->document()->findBlockByNumber(blockNumber);
        // Called for its effect, not its result: it makes the layout lay out this block, which may
        // not have been drawn yet. Without it lineCount() could still be 0.
        form->Memo->document()->documentLayout()->blockBoundingRect(block);
        return block.layout()->lineCount();
    }

    // Every row of every laid-out block fits into the text area's width.
    bool rowsFitTheWidth() const {
        const int width = form->Memo->viewport()->width();
        for (QTextBlock block = form->Memo->document()->begin(); block.isValid();
             block = block.next()) {
            const QTextLayout& layout = *block.layout();
            // A block that is not laid out has no rows and passes unmeasured, so the answer means
            // something only after the text has been drawn.
            for (int row = 0; row < layout.lineCount(); ++row) {
                if (layout.lineAt(row).naturalTextWidth() > width) {
                    return false;
                }
            }
        }
        return true;
    }

    void convertEngRus() {
        form->ENGRUS->click();
        QTest::mouseClick(form->Button, Qt::LeftButton);
    }
};

TEST_F(LongLineTest, AnOrdinaryLongLineScrollsSideways) {
    clickIntoMemo();
    paste(latinLine(5000) + QStringLiteral("\nvbh"));
    QApplication::processEvents();

    EXPECT_FALSE(wrapped());
    EXPECT_EQ(form->Memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(rowsOf(0), 1);
    // Even a narrow font of 3 pixels a character makes 5000 characters 15000 pixels wide, well
    // over the bound after the viewport's width is taken off.
    EXPECT_GT(form->Memo->horizontalScrollBar()->maximum(), 10'000);
}

struct Boundary {
    const char* name;
    qsizetype length;
    bool wrapped;
};

class WrapsFromTheThreshold : public LongLineTest,
                              public ::testing::WithParamInterface<Boundary> {};

TEST_P(WrapsFromTheThreshold, PastedAmongShortLines) {
    clickIntoMemo();
    // The line under test is block 1, between two short ones, so it must be noticed away from both
    // ends of the text. The block count of 3 below shows that wrapping adds rows, not blocks.
    paste(QStringLiteral("ghbdtn\n") + latinLine(GetParam().length) + QStringLiteral("\nvbh"));
    EXPECT_EQ(wrapped(), GetParam().wrapped);
    EXPECT_EQ(rowsOf(1) > 1, GetParam().wrapped);
    EXPECT_EQ(form->Memo->document()->blockCount(), 3);
}

// The threshold itself belongs to the wrapped side: kLong - 1 characters still scroll, kLong
// characters wrap.
INSTANTIATE_TEST_SUITE_P(Lengths, WrapsFromTheThreshold,
                         ::testing::Values(Boundary{"OneBelow", kLong - 1, false},
                                           Boundary{"AtTheThreshold", kLong, true},
                                           Boundary{"FarAbove", 8 * kLong, true}),
                         [](const ::testing::TestParamInfo<Boundary>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(LongLineTest, ALineGrownPastTheThresholdByTypingWraps) {
    clickIntoMemo();
    paste(latinLine(kLong - 1));
    ASSERT_FALSE(wrapped());
    // One more character brings the line to exactly kLong.
    QTest::keyClick(form->Memo, Qt::Key_X);
    EXPECT_TRUE(wrapped());
    EXPECT_GT(rowsOf(0), 1);
}

TEST_F(LongLineTest, AWrappedLineIsDrawnWithinTheWidthAndConvertsWhole) {
    clickIntoMemo();
    const qsizetype length = 4 * kLong;
    paste(QStringLiteral("ghbdtn\n") + latinLine(length));
    // Draws the visible blocks now, so that rowsFitTheWidth() has rows to measure.
    form->Memo->viewport()->repaint();
    ASSERT_TRUE(wrapped());
    EXPECT_TRUE(rowsFitTheWidth());
    EXPECT_EQ(form->Memo->horizontalScrollBar()->maximum(), 0);

    convertEngRus();
    const QStringList lines = linesOf(*form->Memo);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("привет"));
    // Compared inside EXPECT_TRUE so that a failure prints the short message and not two lines of
    // 4 * kLong characters.
    EXPECT_TRUE(lines[1] == russianLine(length)) << "the long line did not convert whole";
    EXPECT_TRUE(wrapped());

    // The window still answers: typing goes in, and a second pass converts.
    form->Memo->moveCursor(QTextCursor::Start);
    QTest::keyClicks(form->Memo, QStringLiteral("hello "));
    form->RUSENG->click();
    QTest::mouseClick(form->Button, Qt::LeftButton);
    // The pass from Russian to English leaves the Latin "hello " as typed and turns привет back
    // into ghbdtn.
    EXPECT_EQ(linesOf(*form->Memo).first(), QStringLiteral("hello ghbdtn"));
    EXPECT_TRUE(linesOf(*form->Memo)[1] == latinLine(length));
}

TEST_F(LongLineTest, OrdinaryLinesScrollSidewaysAgainOnceTheLongLineIsGone) {
    clickIntoMemo();
    paste(latinLine(3000) + QLatin1Char('\n') + latinLine(2 * kLong));
    ASSERT_TRUE(wrapped());
    EXPECT_GT(rowsOf(0), 1) << "while a long line is there, every line wraps";

    // Select the long line and delete it.
    QTextCursor cursor = form->Memo->textCursor();
    cursor.movePosition(QTextCursor::End);
    // Selects the last block's text but not the line break before it, so an empty second block
    // remains and block 0 is still the line of 3000 characters.
    cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    form->Memo->setTextCursor(cursor);
    QTest::keyClick(form->Memo, Qt::Key_Delete);
    ASSERT_TRUE(waitFor([&] { return !wrapped(); }));
    EXPECT_EQ(rowsOf(0), 1);
    EXPECT_GT(form->Memo->horizontalScrollBar()->maximum(), 10'000);
}

TEST_F(LongLineTest, ALongLineThatShrinksBelowTheThresholdIsNoLongerWrapped) {
    clickIntoMemo();
    paste(latinLine(kLong + 5));
    ASSERT_TRUE(wrapped());
    form->Memo->moveCursor(QTextCursor::End);
    // Six steps take kLong + 5 down to kLong - 1. Five would stop at exactly kLong, which still
    // wraps.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(form->Memo, Qt::Key_Backspace);
    }
    EXPECT_TRUE(waitFor([&] { return !wrapped(); }));
}

TEST_F(LongLineTest, ALongLineBroughtBackByUndoIsWrappedAgain) {
    clickIntoMemo();
    paste(latinLine(2 * kLong));
    QTest::keyClick(form->Memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form->Memo, Qt::Key_Delete);
    ASSERT_TRUE(waitFor([&] { return !wrapped(); }));

    QTest::keyClick(form->Memo, Qt::Key_Z, Qt::ControlModifier);
    // characterCount() includes the separator that ends the last block, hence the + 1. This makes
    // sure undo restored the whole line before the wrapping is judged.
    ASSERT_EQ(form->Memo->document()->characterCount(), 2 * kLong + 1);
    EXPECT_TRUE(wrapped());
    EXPECT_GT(rowsOf(0), 1);
}

TEST_F(LongLineTest, AWindowOpenedOnALongLineWrapsIt) {
    QPlainTextEdit memo;
    memo.setPlainText(latinLine(kLong));
    // The line is in place before this object exists, so no later change announces it; the
    // constructor has to look at the text itself.
    const LongLineWrapping& wrapping = *new LongLineWrapping(memo);
    EXPECT_TRUE(wrapping.wrapping());
}

} // namespace
} // namespace sorviken::testing
