#include "MemoLineStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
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

// Rewrites only the span between the first and the last character that
// differ: the rest of the line is what it should be already, and the
// document keeps fewer replaced characters.
void replaceChangedSpan(QTextCursor& edit, const QTextBlock& block, QStringView now,
                        const QTextCharFormat& format) {
    const QString old = block.text();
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
    if (first == oldEnd && first == newEnd) {
        return;
    }
    const int start = block.position() + static_cast<int>(first);
    edit.setPosition(start);
    edit.setPosition(start + static_cast<int>(oldEnd - first), QTextCursor::KeepAnchor);
    edit.insertText(now.sliced(first, newEnd - first).toString(), format);
}

} // namespace

MemoLineStore::MemoLineStore(QPlainTextEdit& memo, const QAbstractButton& all,
                             const QAbstractButton& engRus, const QAbstractButton& rusEng,
                             std::function<void()> textChanged)
    : memo_(memo), all_(all), engRus_(engRus), rusEng_(rusEng),
      textChanged_(std::move(textChanged)) {
    QTextDocument& document = *memo_.document();
    if (document.characterCount() > kBusyCursorCharacters) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        busyCursorShown_ = true;
    }
    plainFormat_ = QTextCursor(&document).charFormat();
    watch_ = QObject::connect(&document, &QTextDocument::contentsChange,
                              [this] { editedByOthers_ = true; });
    readTextArea();
}

MemoLineStore::~MemoLineStore() {
    QObject::disconnect(watch_);
    if (changedLines_ > 0) {
        const QSignalBlocker reportedAlready(memo_);
        if (fewLinesChanged()) {
            writeChangedLines();
        } else {
            writeWholeText();
        }
        putBackCaretAndView();
    }
    if (busyCursorShown_) {
        QApplication::restoreOverrideCursor();
    }
}

// The raw text, not toPlainText(): that one turns a no-break space into a
// space and a line separator into a line break.
void MemoLineStore::readTextArea() {
    const QTextDocument& document = *memo_.document();
    text_ = document.toRawText();
    lineStarts_.clear();
    lineStarts_.reserve(static_cast<std::size_t>(document.blockCount()) + 1);
    lineStarts_.push_back(0);
    for (qsizetype end = text_.indexOf(QChar::ParagraphSeparator); end >= 0;
         end = text_.indexOf(QChar::ParagraphSeparator, end + 1)) {
        lineStarts_.push_back(end + 1);
    }
    lineStarts_.push_back(text_.size() + 1);
    lineChanged_.assign(lineCount(), false);
    changedLines_ = 0;
    changedCharacters_ = 0;

    const QTextCursor caret = memo_.textCursor();
    caretAnchor_ = caret.anchor();
    caretPosition_ = caret.position();
    scrolledLeft_ = memo_.horizontalScrollBar()->value();
    scrolledTop_ = memo_.verticalScrollBar()->value();
    characterCount_ = document.characterCount();
}

QStringView MemoLineStore::line(std::size_t i) const {
    const qsizetype start = lineStarts_[i];
    return QStringView(text_).sliced(start, lineStarts_[i + 1] - 1 - start);
}

std::size_t MemoLineStore::lineCount() const {
    return lineStarts_.size() - 1;
}

std::u16string MemoLineStore::readLine(std::size_t i) const {
    if (i >= lineCount()) {
        return {};
    }
    return toU16(line(i));
}

void MemoLineStore::replaceLine(std::size_t i, std::u16string_view text) {
    if (i >= lineCount()) {
        return;
    }
    const QStringView now = toQStringView(text);
    const QStringView old = line(i);
    if (old.isEmpty() && now.isEmpty()) {
        return; // an empty line written back empty is no change
    }
    if (old != now) {
        if (!lineChanged_[i]) {
            lineChanged_[i] = true;
            ++changedLines_;
        }
        changedCharacters_ += now.size();
        const qsizetype start = lineStarts_[i];
        const qsizetype growth = now.size() - old.size();
        if (growth == 0) {
            std::copy(now.begin(), now.end(), text_.begin() + start);
        } else {
            // The pass keeps every length; another one moves the lines after.
            text_.replace(start, old.size(), now.data(), now.size());
            for (std::size_t j = i + 1; j < lineStarts_.size(); ++j) {
                lineStarts_[j] += growth;
            }
        }
    }
    textChanged_();
    if (editedByOthers_) {
        // The handler's edit wins over the replacements made so far.
        editedByOthers_ = false;
        readTextArea();
    }
}

// Few changed lines are cheaper to rewrite one by one; beyond that the
// whole text is, as a replaced span costs the document more than a line it
// takes in at once.
bool MemoLineStore::fewLinesChanged() const {
    return changedLines_ * 4 <= lineCount() && changedCharacters_ * 8 <= text_.size();
}

void MemoLineStore::writeChangedLines() {
    QTextDocument& document = *memo_.document();
    const bool undoWasEnabled = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    QTextCursor edit(&document);
    edit.beginEditBlock();
    QTextBlock block = document.begin();
    for (std::size_t i = 0; i < lineChanged_.size() && block.isValid(); ++i) {
        if (lineChanged_[i]) {
            replaceChangedSpan(edit, block, line(i), plainFormat_);
        }
        block = block.next();
    }
    // Undo on again before the edit ends: with undo off at its end, the
    // document would compact its buffer at once, holding the whole text
    // twice for a moment.
    document.setUndoRedoEnabled(undoWasEnabled);
    edit.endEditBlock();
}

void MemoLineStore::writeWholeText() {
    QTextDocument& document = *memo_.document();
    const bool undoWasEnabled = document.isUndoRedoEnabled();
    document.clear();
    document.setUndoRedoEnabled(false);
    QTextCursor(&document).insertText(text_, plainFormat_);
    document.setUndoRedoEnabled(undoWasEnabled);
    text_ = QString();
}

// A pass keeps every line's length, so the old places are still there,
// unless a replacement or the change handler changed the length.
void MemoLineStore::putBackCaretAndView() {
    if (memo_.document()->characterCount() != characterCount_) {
        return;
    }
    QTextCursor caret = memo_.textCursor();
    caret.setPosition(caretAnchor_);
    caret.setPosition(caretPosition_, QTextCursor::KeepAnchor);
    memo_.setTextCursor(caret);
    memo_.horizontalScrollBar()->setValue(scrolledLeft_);
    memo_.verticalScrollBar()->setValue(scrolledTop_);
}

bool MemoLineStore::allChecked() const {
    return all_.isChecked();
}
bool MemoLineStore::engRusChecked() const {
    return engRus_.isChecked();
}
bool MemoLineStore::rusEngChecked() const {
    return rusEng_.isChecked();
}

} // namespace sorviken
