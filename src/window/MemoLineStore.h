#pragma once

#include "LineStore.h"

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>

#include <functional>

class QAbstractButton;
class QPlainTextEdit;

namespace sorviken {

// The conversion pass's view of the main window: the lines of the text area,
// one text block each, and the three direction controls.
//
// One store serves one pass. While it exists, its replacements are gathered
// into a single edit of the document, so the text area lays out and repaints
// once, at the end, instead of once per line, and each replacement rewrites
// only the characters that change. Each replacement of a line that has text is
// still reported at once, before replaceLine returns, through textChanged:
// the window's change handler runs inside the pass and may even empty the
// text area. The text area's own textChanged signal, which the document
// would raise once more at the end, is held back: every change has been
// reported already.
//
// Replacements are kept out of the undo history: the text area cannot undo a
// conversion, and what was there before it is dropped. The caret, the
// selection and the scrolled view stay where they were.
class MemoLineStore final : public LineStore {
public:
    MemoLineStore(QPlainTextEdit& memo, const QAbstractButton& all,
                  const QAbstractButton& engRus, const QAbstractButton& rusEng,
                  std::function<void()> textChanged);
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
    QTextBlock blockAt(std::size_t i) const;
    void forgetBlockUnlessUntouched(int blockCount, int characterCount);

    QPlainTextEdit& memo_;
    const QAbstractButton& all_;
    const QAbstractButton& engRus_;
    const QAbstractButton& rusEng_;
    std::function<void()> textChanged_;

    QTextCursor edit_;
    QTextCharFormat plainFormat_;
    // The line last read or written: the pass walks the lines in order, so
    // the next one is found from it instead of by a search from the top.
    mutable QTextBlock lastBlock_;
    mutable std::size_t lastIndex_ = 0;
    // The text of the line last read, until it is written back.
    static constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);
    mutable QString lastText_;
    mutable std::size_t lastTextIndex_ = kNoLine;
    bool undoWasEnabled_;
    bool busyCursorShown_ = false;
    // Where the user left the text area, to put it back after the pass.
    int caretAnchor_;
    int caretPosition_;
    int scrolledLeft_;
    int scrolledTop_;
    int characterCount_;
};

} // namespace sorviken
