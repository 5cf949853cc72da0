#pragma once

#include "LineStore.h"

class QAbstractButton;
class QPlainTextEdit;

namespace sorviken {

// The conversion pass's view of the main window: the lines of the text area,
// one text block each, and the three direction controls.
//
// A replacement is an ordinary edit of the text area's document, so the text
// area reports it through its textChanged signal before replaceLine returns,
// exactly as it reports typing; the window's change handler runs inside the
// pass. Replacements are kept out of the undo history: the text area cannot
// undo a conversion, and what was there before it is dropped.
class MemoLineStore final : public LineStore {
public:
    MemoLineStore(QPlainTextEdit& memo, const QAbstractButton& all,
                  const QAbstractButton& engRus, const QAbstractButton& rusEng);

    std::size_t lineCount() const override;
    std::u16string readLine(std::size_t i) const override;
    void replaceLine(std::size_t i, std::u16string_view text) override;

    bool allChecked() const override;
    bool engRusChecked() const override;
    bool rusEngChecked() const override;

private:
    QPlainTextEdit& memo_;
    const QAbstractButton& all_;
    const QAbstractButton& engRus_;
    const QAbstractButton& rusEng_;
};

} // namespace sorviken
