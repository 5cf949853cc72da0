#include "MemoLineStore.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace sorviken {

namespace {

// QString holds UTF-16, so the core reads and writes its code units directly.
std::u16string toU16(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}

QString toQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

} // namespace

MemoLineStore::MemoLineStore(QPlainTextEdit& memo, const QAbstractButton& all,
                             const QAbstractButton& engRus, const QAbstractButton& rusEng)
    : memo_(memo), all_(all), engRus_(engRus), rusEng_(rusEng) {}

std::size_t MemoLineStore::lineCount() const {
    return static_cast<std::size_t>(memo_.document()->blockCount());
}

std::u16string MemoLineStore::readLine(std::size_t i) const {
    if (i >= lineCount()) {
        return {};
    }
    // The block's own text, not toPlainText(): that one turns a no-break
    // space into a space and a line separator into a line break.
    return toU16(memo_.document()->findBlockByNumber(static_cast<int>(i)).text());
}

void MemoLineStore::replaceLine(std::size_t i, std::u16string_view text) {
    if (i >= lineCount()) {
        return;
    }
    QTextDocument& document = *memo_.document();
    const QTextBlock block = document.findBlockByNumber(static_cast<int>(i));
    const int textLength = block.length() - 1; // without the block break
    if (textLength == 0 && text.empty()) {
        return; // an empty line written back empty is no change
    }

    const bool undoWasEnabled = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(block);
    // Inside an edit block the cursor does not lay the line out to find its
    // horizontal position; the document reports the change at its end.
    cursor.beginEditBlock();
    cursor.setPosition(block.position() + textLength, QTextCursor::KeepAnchor);
    cursor.insertText(toQString(text));
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undoWasEnabled);
}

bool MemoLineStore::allChecked() const { return all_.isChecked(); }
bool MemoLineStore::engRusChecked() const { return engRus_.isChecked(); }
bool MemoLineStore::rusEngChecked() const { return rusEng_.isChecked(); }

} // namespace sorviken
