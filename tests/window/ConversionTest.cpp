// The direction controls and the conversion through the real button.

#include "WindowFixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace sorviken::testing {
namespace {

// Puts text into the memo, picks a direction and presses the real button, then compares what the
// memo holds with the expected text. A table of cases feeds one parameterised test, which clicks
// the controls chosen in its Choice. The single tests after it cover special characters, undo, the
// greying of the radio buttons and the space key, on the form that the WindowTest fixture
// provides.
struct Choice {
    bool all;
    bool engRus;
    bool rusEng;
};

// The name becomes part of the test's name, so it must be unique among the cases and hold only
// ASCII letters, digits and underscores, or GoogleTest refuses it.
struct ButtonCase {
    const char* name;
    Choice choice;
    QString text;
    QString expected;
};

class ButtonConverts : public WindowTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonConverts, TheTextInPlace) {
    const ButtonCase& c = GetParam();
    startEditing(c.text);
    // Set the controls the way a user does, so their handlers run.
    if (c.choice.engRus) {
        QTest::mouseClick(form->ENGRUS, Qt::LeftButton);
    }
    if (c.choice.rusEng) {
        QTest::mouseClick(form->RUSENG, Qt::LeftButton);
    }
    // Clicked last, because a checked All disables the radio buttons and a disabled one ignores
    // the mouse: with {true, false, true}, RUSENG must be checked first for the case to prove
    // anything.
    if (c.choice.all) {
        QTest::mouseClick(form->All, Qt::LeftButton);
    }
    QTest::mouseClick(form->Button, Qt::LeftButton);
    EXPECT_EQ(memoText(), c.expected);
}

// In the full conversion the comma counts as a key too: it shares one with "б", so "ghbdtn,"
// becomes "приветб" while "руддщ" turns into "hello" in the same pass.
INSTANTIATE_TEST_SUITE_P(
    Directions, ButtonConverts,
    ::testing::Values(
        ButtonCase{"EngRus", {false, true, false}, "ghbdtn", "привет"},
        ButtonCase{"EngRusCapitalsAndLines",
                   {false, true, false},
                   "Ghbdtn\n\nVBH 2024!",
                   "Привет\n\nМИР 2024!"},
        ButtonCase{"EngRusLeavesCyrillic", {false, true, false}, "ghbdtn руддщ", "привет руддщ"},
        ButtonCase{"RusEng", {false, false, true}, "руддщ", "hello"},
        ButtonCase{"RusEngLeavesLatin", {false, false, true}, "Руддщ ghbdtn", "Hello ghbdtn"},
        ButtonCase{"Full", {true, false, false}, "ghbdtn, руддщ", "приветб hello"},
        ButtonCase{
            "FullIgnoresTheRadioButtons", {true, false, true}, "ghbdtn, руддщ", "приветб hello"},
        ButtonCase{"NoDirection", {false, false, false}, "Ghbdtn, Руддщ", "Ghbdtn, Руддщ"},
        // Characters outside Windows-1251 pass unchanged; their lines keep their length.
        ButtonCase{"EngRusAroundOtherScripts", {false, true, false}, "ghb€✓😀dtn", "при€✓😀вет"}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

// QTextDocument's plain text turns U+00A0 into a space and U+2028 into a line break, so the check
// goes through linesOf, and expects one line, not two.
TEST_F(WindowTest, NoBreakSpaceAndLineSeparatorSurviveAPass) {
    startEditing(QStringLiteral("ghb\u00A0dtn\u2028vbh"));
    form->ENGRUS->click();
    QTest::mouseClick(form->Button, Qt::LeftButton);
    EXPECT_EQ(linesOf(*form->Memo), QStringList{QStringLiteral("при\u00A0вет\u2028мир")});
}

TEST_F(WindowTest, AConversionCannotBeUndone) {
    clickIntoMemo();
    QTest::keyClicks(form->Memo, QStringLiteral("ghbdtn"));
    form->ENGRUS->click();
    QTest::mouseClick(form->Button, Qt::LeftButton);
    ASSERT_EQ(memoText(), QStringLiteral("привет"));

    EXPECT_FALSE(form->Memo->document()->isUndoAvailable());
    QTest::keyClick(form->Memo, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memoText(), QStringLiteral("привет"));

    // Typing afterwards is recorded again.
    form->Memo->moveCursor(QTextCursor::End);
    // If undo had stayed switched off after the pass, the "x" would survive Ctrl+Z and the memo
    // would read "приветx".
    QTest::keyClick(form->Memo, Qt::Key_X);
    QTest::keyClick(form->Memo, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memoText(), QStringLiteral("привет"));
}

TEST_F(WindowTest, FullConversionGreysOutTheRadioButtonsAndKeepsTheirChoice) {
    QTest::mouseClick(form->RUSENG, Qt::LeftButton);

    QTest::mouseClick(form->All, Qt::LeftButton);
    ASSERT_TRUE(form->All->isChecked());
    EXPECT_FALSE(form->ENGRUS->isEnabled());
    EXPECT_FALSE(form->RUSENG->isEnabled());
    EXPECT_FALSE(form->ENGRUS->isChecked());
    EXPECT_TRUE(form->RUSENG->isChecked());

    QTest::mouseClick(form->All, Qt::LeftButton);
    ASSERT_FALSE(form->All->isChecked());
    EXPECT_TRUE(form->ENGRUS->isEnabled());
    EXPECT_TRUE(form->RUSENG->isEnabled());
    EXPECT_FALSE(form->ENGRUS->isChecked());
    EXPECT_TRUE(form->RUSENG->isChecked());
}

TEST_F(WindowTest, FullConversionGreysOutRadioButtonsThatWereNeverChosen) {
    // setChecked emits toggled but not clicked, so the greying has to follow the state of the box
    // and not the mouse.
    form->All->setChecked(true);
    EXPECT_FALSE(form->ENGRUS->isEnabled());
    EXPECT_FALSE(form->RUSENG->isEnabled());
    form->All->setChecked(false);
    EXPECT_TRUE(form->ENGRUS->isEnabled());
    EXPECT_TRUE(form->RUSENG->isEnabled());
}

TEST_F(WindowTest, TheSpaceKeyOnTheButtonConverts) {
    startEditing(QStringLiteral("ghbdtn"));
    form->ENGRUS->click();
    form->Button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->Button, Qt::Key_Space);
    EXPECT_EQ(memoText(), QStringLiteral("привет"));
}

} // namespace
} // namespace sorviken::testing
