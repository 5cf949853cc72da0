#pragma once

#include <QObject>
#include <QTextBlock>
#include <QtGlobal>

class QPlainTextEdit;

namespace sorviken {

// Shows the text area's lines wrapped at its width while any one of them is
// too long for the text engine, and unwrapped, scrolling sideways, otherwise.
//
// Unwrapped, a line is one row of glyphs that Qt shapes and draws whole on
// every repaint, the caret's blinking included, and its x positions run past
// the engine's fixed-point range (2^25 pixels, some 5 million characters) and
// come out as overlapping glyphs. Wrapped, a repaint draws only the rows in
// view, and every x stays within the width.
//
// Wrapping changes how a line is drawn, nothing else: a line is still one
// text block, which the conversion pass reads and replaces whole.
//
// Why the whole text area and not the long lines alone: Qt's plain-text
// layout takes the wrap mode for every block from the document, and lays a
// block out in code that no subclass can reach (the single-block path of
// documentChanged, ensureBlockLayout). A per-block scheme that missed one of
// those paths would lay a long line out unwrapped once, which is the freeze
// this class exists to prevent. So while a long line is there, the short
// lines wrap at the width as well; with ordinary text they never do.
//
// The wrap mode is switched on the document's text option, from its
// contentsChange signal, which Qt sends after the text has changed and before
// the layout learns of it: a long line pasted or typed in is never laid out
// unwrapped. The text area's own lineWrapMode stays NoWrap, the design's, as
// it stays the mode for ordinary text; setting it would lay the text out
// again. Switching back waits until the change is over, and is done once for
// any number of deletions.
class LongLineWrapping final : public QObject {
    Q_OBJECT

public:
    // Lines of at least this many characters are drawn wrapped.
    //
    // Measured (bench/window/bench_long_line, Qt 6.4, the window's 11-pixel
    // font, 427-pixel window): unwrapped, one repaint of a line costs about
    // 0.3 us a character, 15 ms at 50,000 characters and 29 ms at 100,000,
    // and a keystroke in it about 0.8 us a character; wrapped, the repaint
    // stays at a few milliseconds. 50,000 characters is where the repaint of
    // an unwrapped line reaches a frame at 60 Hz (16 ms): below it a line
    // scrolls sideways as designed, above it the caret's blinking alone
    // would start to cost the window its smoothness. A line that long is
    // some 300,000 pixels wide, far beyond anything one reads by scrolling.
    static constexpr qsizetype kLongLineCharacters = 50'000;

    // Watches memo's document from now on; owned by memo.
    explicit LongLineWrapping(QPlainTextEdit& memo);

    // Whether the lines are drawn wrapped at the moment.
    bool wrapping() const;

private:
    void contentsChange(int from, int charsRemoved, int charsAdded);
    bool changedBlocksHoldALongLine(int from, int charsAdded) const;
    bool anyLongLine() const;
    bool longBlockAmong(QTextBlock first, const QTextBlock& last) const;
    void scheduleRecheck();
    void recheck();
    void setWrapping(bool wrap);

    QPlainTextEdit& memo_;
    bool recheckScheduled_ = false;
};

} // namespace sorviken
