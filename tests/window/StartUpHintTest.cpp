// The start-up hint: the first click into the text area, or the first change
// of its text, empties it; after that nothing brings it back.

#include "WindowFixture.h"

#include <QClipboard>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace sorviken::testing {
namespace {

// Checks what removes the start-up hint, what leaves it alone, and that it stays away afterwards.
// The tests act on a window that still shows the hint, then read the text and FirstClick, which
// drops from 1 to 0 when the hint goes. The first change empties the whole text area, including
// whatever that change brought in, so a second one is needed to see text stay. The activation
// tests at the end cover how FirstClick and BigFlag are set when a window first becomes active.
TEST_F(WindowTest, AClickIntoTheTextRemovesTheHintAndLaterClicksDoNothing) {
    clickIntoMemo();
    EXPECT_EQ(memoText(), QString());
    EXPECT_EQ(FirstClick, 0);

    QTest::keyClicks(form->Memo, QStringLiteral("ghbdtn"));
    clickIntoMemo();
    QTest::mouseDClick(form->Memo->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(memoText(), QStringLiteral("ghbdtn"));
}

TEST_F(WindowTest, WhatIsNoClickIntoTheTextLeavesTheHint) {
    QWidget* viewport = form->Memo->viewport();
    const QString hint = memoText();

    QTest::mouseClick(form->Memo->verticalScrollBar(), Qt::LeftButton);
    QTest::mouseClick(form->Memo->horizontalScrollBar(), Qt::LeftButton);
    QTest::mouseClick(viewport, Qt::RightButton, {}, QPoint(30, 10));
    QTest::mouseClick(viewport, Qt::MiddleButton, {}, QPoint(30, 10));
    // Pressed inside, released outside: the button was dragged away.
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(30, 10));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(-20, -20));
    // The focus arriving by the keyboard.
    form->Button->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(form->Button, Qt::Key_Backtab, Qt::ShiftModifier);
    // Confirms that Shift+Tab really moved the focus from the button to the text area; otherwise
    // the hint would have survived without the case being tried.
    ASSERT_EQ(QApplication::focusWidget(), form->Memo);
    // Keys that move the caret change no text.
    QTest::keyClick(form->Memo, Qt::Key_End);
    QTest::keyClick(form->Memo, Qt::Key_Left, Qt::ShiftModifier);

    EXPECT_EQ(memoText(), hint);
    EXPECT_EQ(FirstClick, 1);
}

TEST_F(WindowTest, ACharacterTypedOverTheHintGoesWithIt) {
    QTest::keyClick(form->Memo, Qt::Key_X);
    EXPECT_EQ(memoText(), QString());
    EXPECT_EQ(FirstClick, 0);

    // FirstClick is 0 by now, so typing is ordinary editing and both characters stay.
    QTest::keyClicks(form->Memo, QStringLiteral("xy"));
    EXPECT_EQ(memoText(), QStringLiteral("xy"));
}

TEST_F(WindowTest, TextPastedOverTheHintGoesWithIt) {
    QApplication::clipboard()->setText(QStringLiteral("ghbdtn\nvbh"));
    QTest::keyClick(form->Memo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memoText(), QString());
    EXPECT_EQ(FirstClick, 0);

    // The clipboard still holds the text, so the same key pastes it again, and this time it stays.
    QTest::keyClick(form->Memo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memoText(), QStringLiteral("ghbdtn\nvbh"));
}

TEST_F(WindowTest, DeletingFromTheHintEmptiesIt) {
    QTest::keyClick(form->Memo, Qt::Key_Delete);
    EXPECT_EQ(memoText(), QString());
    EXPECT_EQ(FirstClick, 0);
}

TEST_F(WindowTest, EmptiedHintCannotBeUndone) {
    QTest::keyClick(form->Memo, Qt::Key_X);
    // Emptying the hint must leave no undo step. If it did, Ctrl+Z would bring the hint back with
    // FirstClick already at 0, and a click would no longer remove it.
    QTest::keyClick(form->Memo, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memoText(), QString());
}

TEST_F(WindowTest, AConversionStartedOverTheHintLeavesTheTextAreaEmpty) {
    form->ENGRUS->click();
    // The pass's own first replacement counts as the first change of the text, so the hint is
    // emptied and not left converted.
    QTest::mouseClick(form->Button, Qt::LeftButton);
    EXPECT_EQ(linesOf(*form->Memo), QStringList{QString()});
    EXPECT_EQ(FirstClick, 0);
}

TEST_F(WindowTest, TheButtonRightAfterStartUpLeavesTheTextAreaEmpty) {
    // A line written back unchanged still counts as a change, so the hint goes even if the pass
    // converts nothing.
    QTest::mouseClick(form->Button, Qt::LeftButton);
    EXPECT_EQ(linesOf(*form->Memo), QStringList{QString()});
    EXPECT_EQ(FirstClick, 0);
}

// Activates another window and then the form again.
void switchAwayAndBack(QWidget& form) {
    QWidget other;
    other.show();
    other.activateWindow();
    // A failed ASSERT returns from this function only, which is why it returns void; the calling
    // test carries on after it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, kTimeoutMs));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, kTimeoutMs));
}

TEST_F(WindowTest, ActivationRunsOnlyTheFirstTime) {
    clickIntoMemo();
    QTest::keyClicks(form->Memo, QStringLiteral("text"));
    // FormActivate would clear it.
    BigFlag = 1;

    switchAwayAndBack(*form);
    EXPECT_EQ(FirstClick, 0);
    EXPECT_EQ(BigFlag, 1);

    // Minimising and restoring is another way to become active again, and it must not repeat the
    // first-time setup either.
    form->showMinimized();
    form->showNormal();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), kTimeoutMs));
    EXPECT_EQ(FirstClick, 0);
    EXPECT_EQ(BigFlag, 1);

    // Shows the same through behaviour: had a later activation set FirstClick back to 1, this
    // click would empty the text.
    clickIntoMemo();
    EXPECT_EQ(memoText(), QStringLiteral("text"));
}

TEST_F(WindowTest, TheFirstActivationClearsTheFoldFlagAndRaisesTheHint) {
    // Both flags are shared between windows and were set when the fixture's window opened. They
    // are turned to the opposite values here, so that 0 and 1 at the end can come only from the
    // second window's activation.
    BigFlag = 1;
    FirstClick = 0;
    TForm1 second;
    QTest::keyClick(second.Memo, Qt::Key_X); // before activation: no hint state yet
    EXPECT_EQ(FirstClick, 0);
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&second, kTimeoutMs));
    EXPECT_EQ(BigFlag, 0);
    EXPECT_EQ(FirstClick, 1);
}

} // namespace
} // namespace sorviken::testing
