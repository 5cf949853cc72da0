#include "LongLineWrapping.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>

namespace sorviken {

namespace {

// A block's length counts its paragraph separator.
bool isLong(const QTextBlock& block) {
    return block.length() - 1 >= LongLineWrapping::kLongLineCharacters;
}

} // namespace

LongLineWrapping::LongLineWrapping(QPlainTextEdit& memo) : QObject(&memo), memo_(memo) {
    connect(memo_.document(), &QTextDocument::contentsChange, this,
            &LongLineWrapping::contentsChange);
    setWrapping(anyLongLine());
}

bool LongLineWrapping::wrapping() const {
    return memo_.document()->defaultTextOption().wrapMode() != QTextOption::NoWrap;
}

void LongLineWrapping::contentsChange(int from, int charsRemoved, int charsAdded) {
    if (!wrapping()) {
        // Now, before the layout sees the new text.
        if (charsAdded > 0 && changedBlocksHoldALongLine(from, charsAdded)) {
            setWrapping(true);
        }
    } else if (charsRemoved > 0) {
        scheduleRecheck();
    }
}

// Only the blocks that the change touched can have become long.
bool LongLineWrapping::changedBlocksHoldALongLine(int from, int charsAdded) const {
    const QTextDocument& document = *memo_.document();
    return longBlockAmong(document.findBlock(from), document.findBlock(from + charsAdded));
}

bool LongLineWrapping::anyLongLine() const {
    return longBlockAmong(memo_.document()->begin(), QTextBlock());
}

// Whether a block from `first` to `last` (to the end where `last` is not
// valid) is long. A document shorter than a long line holds none.
bool LongLineWrapping::longBlockAmong(QTextBlock first, const QTextBlock& last) const {
    if (memo_.document()->characterCount() <= kLongLineCharacters) {
        return false;
    }
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        if (isLong(block)) {
            return true;
        }
        if (block == last) {
            break;
        }
    }
    return false;
}

// Deferred: a pass or an edit may remove a long line and put it back at once
// (the pass rewrites the whole text), and many deletions need one look.
void LongLineWrapping::scheduleRecheck() {
    if (recheckScheduled_) {
        return;
    }
    recheckScheduled_ = true;
    QTimer::singleShot(0, this, &LongLineWrapping::recheck);
}

void LongLineWrapping::recheck() {
    recheckScheduled_ = false;
    if (wrapping() && !anyLongLine()) {
        setWrapping(false);
    }
}

// The document lays itself out again in the new mode: the blocks at once
// where it holds one, lazily, block by block as they are shown, otherwise.
void LongLineWrapping::setWrapping(bool wrap) {
    QTextDocument& document = *memo_.document();
    QTextOption option = document.defaultTextOption();
    const QTextOption::WrapMode mode = wrap ? memo_.wordWrapMode() : QTextOption::NoWrap;
    if (option.wrapMode() == mode) {
        return;
    }
    option.setWrapMode(mode);
    document.setDefaultTextOption(option);
}

} // namespace sorviken
