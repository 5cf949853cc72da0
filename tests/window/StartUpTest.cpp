// The window as the user first sees it.

#include "WindowFixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>

namespace sorviken::testing {
namespace {

// Checks the main window as it first appears (texts, geometry, font, focus) and how the keyboard
// moves through it. The tests run on a newly built, active form from WindowTest, so a choice or
// text left by one does not reach the next. The focus tests send key events to whichever widget
// QApplication::focusWidget() reports, so they need that active window. Tab stops are compared by
// objectName, so renaming a widget breaks the expected lists.
const QString kHintFirstLine = QStringLiteral("Введите желаемый текст...");
const QString kHintSecondLine =
    QStringLiteral("...или скопируйте из буфера обмена для его последующего транслита...");

TEST_F(WindowTest, ShowsTheHintWithNoDirectionChosen) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Сорвикен MirdaloEdition v.0.85 b"));
    EXPECT_EQ(linesOf(*form->Memo), (QStringList{kHintFirstLine, kHintSecondLine}));
    // SetUp() clears FirstClick before it builds the form, so the 1 has to come from constructing
    // or showing the form.
    EXPECT_EQ(FirstClick, 1);

    EXPECT_EQ(form->Button->text(), QStringLiteral("Транслировать"));
    EXPECT_EQ(form->ENGRUS->text(), QStringLiteral("ENG -> RUS"));
    EXPECT_EQ(form->RUSENG->text(), QStringLiteral("RUS -> ENG"));
    EXPECT_EQ(form->All->text(), QStringLiteral("полный транслит"));
    EXPECT_FALSE(form->ENGRUS->isChecked());
    EXPECT_FALSE(form->RUSENG->isChecked());
    EXPECT_FALSE(form->All->isChecked());
    for (QWidget* control :
         {static_cast<QWidget*>(form->Memo), static_cast<QWidget*>(form->Button),
          static_cast<QWidget*>(form->ENGRUS), static_cast<QWidget*>(form->RUSENG),
          static_cast<QWidget*>(form->All)}) {
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    }
    EXPECT_FALSE(form->Button->isDefault());
    EXPECT_TRUE(form->Button->icon().isNull());

    // The hint is still in the text area while it has the focus, so focus alone must not remove
    // it.
    EXPECT_EQ(QApplication::focusWidget(), form->Memo);
}

TEST_F(WindowTest, TextAreaScrollsInsteadOfWrappingAndPassesTabOn) {
    const QPlainTextEdit& memo = *form->Memo;
    EXPECT_EQ(memo.lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(memo.horizontalScrollBar()->isVisible());
    EXPECT_TRUE(memo.verticalScrollBar()->isVisible());
    // Otherwise Tab would insert a tab character, and the Tab cycles tested below could not leave
    // the text area.
    EXPECT_TRUE(memo.tabChangesFocus());
    EXPECT_EQ(memo.maximumBlockCount(), 0); // no limit
    EXPECT_FALSE(memo.isReadOnly());
}

TEST_F(WindowTest, ControlsStandWhereTheDesignPutsThem) {
    // The design gives the outer geometry, frame included.
    EXPECT_EQ(form->frameGeometry(), QRect(380, 276, 427, 275));
    EXPECT_EQ(form->frameHeight(), 275);
    // Child geometry is relative to the client area, so the width to match is width(), without the
    // frame, and not the outer 427.
    EXPECT_EQ(form->Memo->geometry(), QRect(0, 0, form->width(), 200));
    EXPECT_EQ(form->Button->geometry(), QRect(8, 208, 121, 25));
    EXPECT_EQ(form->ENGRUS->geometry(), QRect(136, 216, 81, 17));
    EXPECT_EQ(form->RUSENG->geometry(), QRect(224, 216, 81, 17));
    EXPECT_EQ(form->All->geometry(), QRect(312, 216, 105, 17));
}

TEST_F(WindowTest, ControlsUseTheWindowsElevenPixelFont) {
    // pixelSize() is -1 for a font sized in points, so the size has to be set in pixels.
    EXPECT_EQ(form->font().pixelSize(), 11);
    // Direct children only: the text area's own viewport and scroll bars are left out.
    for (QWidget* control : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        EXPECT_EQ(control->font(), form->font()) << control->objectName().toStdString();
    }
}

// The room the style leaves for a radio button's or check box's caption
// beside its mark.
int captionRoom(QAbstractButton& control, QStyle::SubElement contents) {
    QStyleOptionButton option;
    // initFrom() copies the widget's rectangle, state and font metrics but not its caption, hence
    // the separate assignment.
    option.initFrom(&control);
    option.text = control.text();
    return control.style()->subElementRect(contents, &option, &control).width();
}

TEST_F(WindowTest, EveryCaptionFitsItsDesignedWidth) {
    for (QRadioButton* radio : {form->ENGRUS, form->RUSENG}) {
        EXPECT_GE(captionRoom(*radio, QStyle::SE_RadioButtonContents),
                  radio->fontMetrics().horizontalAdvance(radio->text()))
            << radio->objectName().toStdString();
    }
    EXPECT_GE(captionRoom(*form->All, QStyle::SE_CheckBoxContents),
              form->All->fontMetrics().horizontalAdvance(form->All->text()));
    // sizeHint() already includes the style's padding around the caption, so it is compared with
    // the full button width.
    EXPECT_LE(form->Button->sizeHint().width(), form->Button->width());
}

// The whole Tab cycle from the text area, as the focus actually moves.
QStringList tabCycleFrom(QWidget* start) {
    start->setFocus(Qt::OtherFocusReason);
    QStringList visited;
    // The longest expected cycle has four stops, so if the focus never returns to start, the six
    // steps end in a list mismatch and not an endless loop.
    for (int step = 0; step < 6; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Recorded before the check, so a complete cycle ends with the name of start itself.
        visited << QApplication::focusWidget()->objectName();
        if (QApplication::focusWidget() == start) {
            break;
        }
    }
    return visited;
}

TEST_F(WindowTest, TabSkipsTheRadioButtonsWhileNeitherIsChecked) {
    EXPECT_EQ(tabCycleFrom(form->Memo), (QStringList{"Button", "All", "Memo"}));
}

TEST_F(WindowTest, TabReachesOnlyTheCheckedRadioButton) {
    form->ENGRUS->click();
    EXPECT_EQ(tabCycleFrom(form->Memo), (QStringList{"Button", "ENGRUS", "All", "Memo"}));

    form->RUSENG->click();
    EXPECT_FALSE(form->ENGRUS->isChecked());
    EXPECT_EQ(tabCycleFrom(form->Memo), (QStringList{"Button", "RUSENG", "All", "Memo"}));
}

TEST_F(WindowTest, ShiftTabRunsTheSameCycleBackwards) {
    form->ENGRUS->click();
    form->Memo->setFocus(Qt::OtherFocusReason);
    QStringList visited;
    // Three controls and then the text area again make four steps.
    for (int step = 0; step < 4; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited, (QStringList{"All", "ENGRUS", "Button", "Memo"}));
}

TEST_F(WindowTest, ArrowKeysMoveTheChoiceBetweenTheRadioButtons) {
    form->ENGRUS->click();
    // click() checks the button but does not focus it, and the arrow key moves on from the focused
    // button.
    form->ENGRUS->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(form->ENGRUS, Qt::Key_Right);
    EXPECT_TRUE(form->RUSENG->isChecked());
    EXPECT_FALSE(form->ENGRUS->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), form->RUSENG);
}

TEST_F(WindowTest, EnterInTheTextAreaStartsANewLine) {
    startEditing(QStringLiteral("ab"));
    // setPlainText() leaves the cursor at the start; without this move the result would be an
    // empty line and "cdab".
    form->Memo->moveCursor(QTextCursor::End);
    QTest::keyClick(form->Memo, Qt::Key_Return);
    QTest::keyClicks(form->Memo, QStringLiteral("cd"));
    EXPECT_EQ(linesOf(*form->Memo), (QStringList{"ab", "cd"}));
}

} // namespace
} // namespace sorviken::testing
