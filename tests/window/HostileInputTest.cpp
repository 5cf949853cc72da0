// Text that a converter does not expect, pasted into the window: it converts,
// and the window stays usable afterwards. The Latin and Cyrillic letters
// around each oddity convert, everything else passes unchanged; a second
// pass, the other way, gives the pasted text back; and a copy of the text
// area reads what the lines hold.

#include "WindowFixture.h"

#include <QClipboard>
#include <QPushButton>
#include <QRadioButton>

namespace sorviken::testing {
namespace {

QString utf16(std::initializer_list<char16_t> units) {
    return QString(reinterpret_cast<const QChar*>(units.begin()),
                   static_cast<qsizetype>(units.size()));
}

struct HostileCase {
    const char* name;
    QString pasted;
    // The lines after English to Russian; the pasted text's lines come back
    // after Russian to English.
    QStringList converted;
};

class HostileInput : public WindowTest, public ::testing::WithParamInterface<HostileCase> {
protected:
    void convert(QRadioButton* direction) {
        direction->click();
        QTest::mouseClick(form->Button, Qt::LeftButton);
    }

    // What a user copying the whole text area gets.
    QString copiedText() {
        QApplication::clipboard()->clear();
        QTest::keyClick(form->Memo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(form->Memo, Qt::Key_C, Qt::ControlModifier);
        return QApplication::clipboard()->text();
    }
};

TEST_P(HostileInput, ConvertsAndTheWindowStaysUsable) {
    const HostileCase& c = GetParam();
    clickIntoMemo();
    QApplication::clipboard()->setText(c.pasted);
    QTest::keyClick(form->Memo, Qt::Key_V, Qt::ControlModifier);
    // The paste's own line breaks: CRLF and a lone CR each end one line.
    QString pastedLines = c.pasted;
    pastedLines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    pastedLines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList original = pastedLines.split(QLatin1Char('\n'));
    ASSERT_TRUE(linesOf(*form->Memo) == original) << "the paste itself changed the text";

    convert(form->ENGRUS);
    EXPECT_TRUE(linesOf(*form->Memo) == c.converted) << "English to Russian";
    EXPECT_TRUE(copiedText() == c.converted.join(QLatin1Char('\n'))) << "copy after the pass";

    convert(form->RUSENG);
    EXPECT_TRUE(linesOf(*form->Memo) == original) << "the second pass, Russian to English";

    // Typing still goes in where the caret is.
    form->Memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(form->Memo, QStringLiteral("ok"));
    EXPECT_TRUE(linesOf(*form->Memo).last() == original.last() + QStringLiteral("ok"));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, HostileInput,
    ::testing::Values(
        HostileCase{"NulCharacters",
                    utf16({u'g', u'h', 0, u'b', u'd', 0, 0, u't', u'n', 0}),
                    {utf16({u'п', u'р', 0, u'и', u'в', 0, 0, u'е', u'т', 0})}},
        HostileCase{"UnpairedSurrogates",
                    utf16({u'g', 0xD800, u'h', 0xDC00, u'b', 0xDFFF, 0xD800, u'd', 0xDBFF}),
                    {utf16({u'п', 0xD800, u'р', 0xDC00, u'и', 0xDFFF, 0xD800, u'в', 0xDBFF})}},
        HostileCase{"CrLfAndLoneCr",
                    QStringLiteral("ghb\r\ndtn\rvbh\r\n\r\nGhbdtn"),
                    {QStringLiteral("при"), QStringLiteral("вет"), QStringLiteral("мир"), QString(),
                     QStringLiteral("Привет")}},
        HostileCase{
            "RightToLeftText",
            QStringLiteral("ghbdtn \u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627 "
                           "\u202Evbh\u202C"),
            {QStringLiteral("привет \u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627 "
                            "\u202Eмир\u202C")}},
        HostileCase{"CombiningMarks",
                    QStringLiteral("e\u0301t\u0308\u0323 Ghbdtn\u0300"),
                    {QStringLiteral("у\u0301е\u0308\u0323 Привет\u0300")}},
        HostileCase{"OutsideTheBasicPlane",
                    QStringLiteral("gh😀bd\U0001D54Fn \U0001F468\u200D\U0001F469\u200D\U0001F467 "
                                   "\U0001F1F7\U0001F1FAvbh\U00020000"),
                    {QStringLiteral("пр😀ив\U0001D54Fт \U0001F468\u200D\U0001F469\u200D\U0001F467 "
                                    "\U0001F1F7\U0001F1FAмир\U00020000")}},
        HostileCase{"ByteOrderMarks",
                    QStringLiteral("\uFEFFghbdtn\n\uFEFFvbh\uFEFF"),
                    {QStringLiteral("\uFEFFпривет"), QStringLiteral("\uFEFFмир\uFEFF")}}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// Large texts: the same checks, with the expectation built alongside.
class LargeHostileInput : public HostileInput {};

TEST_F(LargeHostileInput, AMillionEmptyLines) {
    const int emptyLines = 1'000'000;
    const QString pasted =
        QStringLiteral("ghbdtn") + QString(emptyLines, QLatin1Char('\n')) + QStringLiteral("vbh");
    clickIntoMemo();
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(form->Memo, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(form->Memo->document()->blockCount(), emptyLines + 1);

    convert(form->ENGRUS);
    QTextDocument& document = *form->Memo->document();
    EXPECT_EQ(document.blockCount(), emptyLines + 1);
    EXPECT_EQ(document.firstBlock().text(), QStringLiteral("привет"));
    EXPECT_EQ(document.lastBlock().text(), QStringLiteral("мир"));
    EXPECT_EQ(document.characterCount(), pasted.size() + 1) << "an empty line gained text";

    convert(form->RUSENG);
    EXPECT_TRUE(document.toRawText() ==
                QString(pasted).replace(QLatin1Char('\n'), QChar::ParagraphSeparator));
}

TEST_F(LargeHostileInput, AVeryLongSingleLineOfEveryKind) {
    // Letters, NULs, surrogates, combining marks and emoji, some 340,000 characters
    // in one line, wrapped on screen.
    const QString piece = QStringLiteral("ghbdtn ") + utf16({0, 0xD800, u'x', 0xDC00}) +
                          QStringLiteral(" e\u0301 😀 \uFEFF\u05E9 ");
    const QString convertedPiece = QStringLiteral("привет ") + utf16({0, 0xD800, u'ч', 0xDC00}) +
                                   QStringLiteral(" у\u0301 😀 \uFEFF\u05E9 ");
    const int repeats = 20'000;
    const QString pasted = piece.repeated(repeats);
    clickIntoMemo();
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(form->Memo, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(form->Memo->document()->blockCount(), 1);

    convert(form->ENGRUS);
    EXPECT_TRUE(form->Memo->document()->firstBlock().text() == convertedPiece.repeated(repeats));
    convert(form->RUSENG);
    EXPECT_TRUE(form->Memo->document()->firstBlock().text() == pasted);
}

} // namespace
} // namespace sorviken::testing
