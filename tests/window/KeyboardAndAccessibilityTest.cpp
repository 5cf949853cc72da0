// Ctrl+Enter in the text area, and what the text area tells assistive
// technology.

#include "WindowFixture.h"

#include <QAccessible>
#include <QPushButton>
#include <QRadioButton>

namespace sorviken::testing {
namespace {

// Sends key events to the text area and checks its lines, the clicks the button reports and the
// texts offered to assistive technology. The table-driven test puts one key at a time into a text
// area holding ghbdtn, with ENGRUS chosen beforehand. The single tests cover the hint still
// showing, the focus being on another control, and the accessible name and description.
struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QStringList expected;
};

class KeyInTextArea : public WindowTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyInTextArea, ConvertsOnlyWithControl) {
    const KeyCase& c = GetParam();
    startEditing(QStringLiteral("ghbdtn"));
    QTest::mouseClick(form->ENGRUS, Qt::LeftButton);
    form->Memo->setFocus();
    // At the end of the line, plain Enter adds an empty second line; elsewhere it would split
    // ghbdtn and the expected list would not match.
    form->Memo->moveCursor(QTextCursor::End);
    int clicks = 0;
    QObject::connect(form->Button, &QPushButton::clicked, [&clicks] { ++clicks; });

    QTest::keyClick(form->Memo, c.key, c.modifiers);

    EXPECT_EQ(linesOf(*form->Memo), c.expected);
    // Looks at Control alone, so the keypad case, which also carries KeypadModifier, counts as
    // converting.
    const bool converts = c.modifiers.testFlag(Qt::ControlModifier);
    EXPECT_EQ(clicks, converts ? 1 : 0) << "Ctrl+Enter clicks the button, Enter does not";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyInTextArea,
    ::testing::Values(
        KeyCase{"CtrlReturn", Qt::Key_Return, Qt::ControlModifier, {QStringLiteral("привет")}},
        KeyCase{"CtrlKeypadEnter",
                Qt::Key_Enter,
                Qt::ControlModifier | Qt::KeypadModifier,
                {QStringLiteral("привет")}},
        // Enter alone starts a new line and converts nothing.
        KeyCase{"Return", Qt::Key_Return, Qt::NoModifier, {QStringLiteral("ghbdtn"), QString()}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(WindowTest, CtrlEnterWhileTheHintShowsEmptiesTheTextAreaAsTheButtonDoes) {
    // FirstClick is 1 while the hint shows. Without this check the test could pass on a text area
    // that was empty from the start.
    ASSERT_EQ(FirstClick, 1);
    QTest::keyClick(form->Memo, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(FirstClick, 0);
    EXPECT_EQ(linesOf(*form->Memo), QStringList{QString()});
}

TEST_F(WindowTest, CtrlEnterElsewhereDoesNotConvert) {
    startEditing(QStringLiteral("ghbdtn"));
    QTest::mouseClick(form->ENGRUS, Qt::LeftButton);
    // ENGRUS is chosen above, so a conversion started from the check box would show up as a
    // changed line.
    form->All->setFocus();
    QTest::keyClick(form->All, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(linesOf(*form->Memo), QStringList{QStringLiteral("ghbdtn")});
}

TEST_F(WindowTest, TextAreaHasAnAccessibleNameAndDescription) {
    QAccessibleInterface* memo = QAccessible::queryAccessibleInterface(form->Memo);
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->text(QAccessible::Name), QStringLiteral("Текст для транслита"));
    const QString description = memo->text(QAccessible::Description);
    EXPECT_TRUE(description.contains(QStringLiteral("Ctrl+Enter"))) << description.toStdString();
    EXPECT_TRUE(description.contains(form->Button->text())) << description.toStdString();
}

} // namespace
} // namespace sorviken::testing
