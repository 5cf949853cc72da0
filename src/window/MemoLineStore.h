#pragma once

#include "LineStore.h"

#include <QMetaObject>
#include <QString>
#include <QStringView>
#include <QTextCharFormat>

#include <functional>
#include <vector>

class QAbstractButton;
class QPlainTextEdit;

namespace sorviken {

// The conversion pass's view of the main window: the lines of the text area,
// one text block each, and the three direction controls.
//
// One store serves one pass. It reads the text area's text once, when it is
// made, and the pass reads and replaces lines in that copy. Each replacement
// of a line that has text is still reported at once, before replaceLine
// returns, through textChanged: the window's change handler runs inside the
// pass, and may even edit the text area (the window's empties it). Such an
// edit wins: the store drops what it has replaced so far and reads the text
// area afresh. A handler that reads the text area during the pass sees the
// text as it was before the pass.
//
// When the store goes, the text area gets the replaced lines in one edit,
// laid out and repainted once: a few changed lines span by span, a text that
// changed throughout as a whole, which costs less than putting the text into
// the text area did. The text area's own textChanged signal stays quiet then:
// every change has been reported already.
//
// Replacements are kept out of the undo history: the text area cannot undo a
// conversion, and what was there before it is dropped. The caret, the
// selection and the scrolled view stay where they were.
class MemoLineStore final : public LineStore {
public:
    MemoLineStore(QPlainTextEdit& memo, const QAbstractButton& all, const QAbstractButton& engRus,
                  const QAbstractButton& rusEng, std::function<void()> textChanged);
    ~MemoLineStore() override;

    MemoLineStore(const MemoLineStore&) = delete;
    MemoLineStore& operator=(const MemoLineStore&) = delete;

    std::size_t lineCount() const override;
    std::u16string readLine(std::size_t i) const override;
    void replaceLine(std::size_t i, std::u16string_view text) override;

    bool allChecked() const override;
    bool engRusChecked() const override;
    bool rusEngChecked() const override;

private:
    void readTextArea();
    QStringView line(std::size_t i) const;
    bool fewLinesChanged() const;
    void writeChangedLines();
    void writeWholeText();
    void putBackCaretAndView();

    QPlainTextEdit& memo_;
    const QAbstractButton& all_;
    const QAbstractButton& engRus_;
    const QAbstractButton& rusEng_;
    std::function<void()> textChanged_;
    QMetaObject::Connection watch_;
    bool editedByOthers_ = false;

    // The text area's text as the document holds it, one paragraph
    // separator between lines, with the replacements made so far.
    QString text_;
    // Where each line starts in text_, and one entry more: where a line
    // after the last would start.
    std::vector<qsizetype> lineStarts_;
    std::vector<bool> lineChanged_;
    std::size_t changedLines_ = 0;
    qsizetype changedCharacters_ = 0;

    QTextCharFormat plainFormat_;
    bool busyCursorShown_ = false;
    // Where the user left the text area, to put it back after the pass.
    int caretAnchor_;
    int caretPosition_;
    int scrolledLeft_;
    int scrolledTop_;
    int characterCount_;
};

} // namespace sorviken
