#include "MemoLineStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextDocument>

#include <algorithm>

namespace sorviken {

namespace {

// A pass over a text this long takes long enough to show the busy cursor.
constexpr int kBusyCursorCharacters = 200'000;

// QString holds UTF-16, so the core reads and writes its code units directly.
std::u16string toU16(QStringView text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}

QStringView toQStringView(std::u16string_view text) {
    return QStringView(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

MemoLineStore::MemoLineStore(QPlainTextEdit& memo, const QAbstractButton& all,
                             const QAbstractButton& engRus, const QAbstractButton& rusEng,
                             std::function<void()> textChanged)
    : memo_(memo), all_(all), engRus_(engRus), rusEng_(rusEng),
      textChanged_(std::move(textChanged)), edit_(memo.document()) {
    QTextDocument& document = *memo_.document();
    characterCount_ = document.characterCount();
    if (characterCount_ > kBusyCursorCharacters) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        busyCursorShown_ = true;
    }
    const QTextCursor caret = memo_.textCursor();
    caretAnchor_ = caret.anchor();
    caretPosition_ = caret.position();
    scrolledLeft_ = memo_.horizontalScrollBar()->value();
    scrolledTop_ = memo_.verticalScrollBar()->value();

    plainFormat_ = edit_.charFormat();
    undoWasEnabled_ = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    edit_.beginEditBlock();
}

MemoLineStore::~MemoLineStore() {
    {
        const QSignalBlocker reportedAlready(memo_);
        edit_.endEditBlock();
    }
    QTextDocument& document = *memo_.document();
    document.setUndoRedoEnabled(undoWasEnabled_);

    // A pass keeps every line's length, so the old places are still there,
    // unless the change handler rewrote the text.
    if (document.characterCount() == characterCount_) {
        QTextCursor caret = memo_.textCursor();
        caret.setPosition(caretAnchor_);
        caret.setPosition(caretPosition_, QTextCursor::KeepAnchor);
        memo_.setTextCursor(caret);
        memo_.horizontalScrollBar()->setValue(scrolledLeft_);
        memo_.verticalScrollBar()->setValue(scrolledTop_);
    }
    if (busyCursorShown_) {
        QApplication::restoreOverrideCursor();
    }
}

std::size_t MemoLineStore::lineCount() const {
    return static_cast<std::size_t>(memo_.document()->blockCount());
}

QTextBlock MemoLineStore::blockAt(std::size_t i) const {
    if (lastBlock_.isValid() && i == lastIndex_ + 1) {
        lastBlock_ = lastBlock_.next();
    } else if (!lastBlock_.isValid() || i != lastIndex_) {
        lastBlock_ = memo_.document()->findBlockByNumber(static_cast<int>(i));
    }
    lastIndex_ = i;
    return lastBlock_;
}

// A handler that edits the text changes its length or its number of lines
// (the window's empties it); the remembered line may be gone then.
void MemoLineStore::forgetBlockUnlessUntouched(int blockCount, int characterCount) {
    const QTextDocument& document = *memo_.document();
    if (document.blockCount() != blockCount || document.characterCount() != characterCount) {
        lastBlock_ = QTextBlock();
        lastTextIndex_ = kNoLine;
    }
}

std::u16string MemoLineStore::readLine(std::size_t i) const {
    if (i >= lineCount()) {
        return {};
    }
    // The block's own text, not toPlainText(): that one turns a no-break
    // space into a space and a line separator into a line break. Kept for
    // the replacement of the same line that follows.
    lastText_ = blockAt(i).text();
    lastTextIndex_ = i;
    return toU16(lastText_);
}

void MemoLineStore::replaceLine(std::size_t i, std::u16string_view text) {
    if (i >= lineCount()) {
        return;
    }
    const QTextBlock block = blockAt(i);
    const QString old = lastTextIndex_ == i ? lastText_ : block.text();
    lastTextIndex_ = kNoLine;
    const QStringView now = toQStringView(text);
    if (old.isEmpty() && now.isEmpty()) {
        return; // an empty line written back empty is no change
    }
    // Only the span between the first and the last character that differ
    // is rewritten; the rest of the line is what it should be already.
    const qsizetype common = std::min(old.size(), now.size());
    qsizetype first = 0;
    while (first < common && old[first] == now[first]) {
        ++first;
    }
    qsizetype oldEnd = old.size();
    qsizetype newEnd = now.size();
    while (oldEnd > first && newEnd > first && old[oldEnd - 1] == now[newEnd - 1]) {
        --oldEnd;
        --newEnd;
    }
    if (first < oldEnd || first < newEnd) {
        const int start = block.position() + static_cast<int>(first);
        edit_.setPosition(start);
        edit_.setPosition(start + static_cast<int>(oldEnd - first), QTextCursor::KeepAnchor);
        edit_.insertText(now.sliced(first, newEnd - first).toString(), plainFormat_);
    }
    const QTextDocument& document = *memo_.document();
    const int blockCount = document.blockCount();
    const int characterCount = document.characterCount();
    textChanged_();
    forgetBlockUnlessUntouched(blockCount, characterCount);
}

bool MemoLineStore::allChecked() const { return all_.isChecked(); }
bool MemoLineStore::engRusChecked() const { return engRus_.isChecked(); }
bool MemoLineStore::rusEngChecked() const { return rusEng_.isChecked(); }

} // namespace sorviken
