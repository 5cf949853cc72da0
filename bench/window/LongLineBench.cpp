// Long lines in the window. Prints two tables, each measured in this run:
//
// 1. Where a line becomes too long to draw unwrapped: the time of one repaint
//    and of one keystroke in a single line of growing length, in a text area
//    like the window's, unwrapped and wrapped at its width. The window wraps
//    from LongLineWrapping::kLongLineCharacters on.
// 2. The window with a text of about 20 MB (UTF-8) as one single line against
//    the same text in lines of 80 characters: the paste, a repaint afterwards
//    (what each blink of the caret costs) and the conversion pass, with the
//    ratio of the single line's time to the short lines'.
//
// Usage: bench_long_line [MEGABYTES]

#include "LongLineWrapping.h"
#include "MemoryTuning.h"
#include "Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// Wrong-layout Latin and Cyrillic words with punctuation and digits, about
// targetBytes long as UTF-8, with no line break.
QString singleLine(qsizetype targetBytes) {
    const QString words = QStringLiteral(
        "ghbdtn Rfr ltkf? руддщ Цщкдв, \"Ntrcn\" 12345 [jhjij]. Привет мир! {}:<>~` №3; ");
    const qsizetype wordsBytes = words.toUtf8().size();
    QString text;
    text.reserve(targetBytes / wordsBytes * words.size() + words.size());
    for (qsizetype bytes = 0; bytes < targetBytes; bytes += wordsBytes) {
        text += words;
    }
    return text;
}

// The same characters, a line break after every 80 of them.
QString inShortLines(const QString& line) {
    QString text;
    text.reserve(line.size() + line.size() / 80 + 1);
    for (qsizetype at = 0; at < line.size(); at += 80) {
        text += QStringView(line).sliced(at, std::min<qsizetype>(80, line.size() - at));
        text += QLatin1Char('\n');
    }
    text.chop(1);
    return text;
}

double millisecondsOf(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// The fastest of a few runs: what the work costs, less the machine's noise.
double fastestOf(int runs, const std::function<void()>& work) {
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        best = std::min(best, millisecondsOf(work));
    }
    return best;
}

// Lets the window lay out and draw everything that is due.
void settle(QWidget& window) {
    QApplication::processEvents();
    window.repaint();
    QApplication::processEvents();
}

void printThresholdTable(const QFont& font) {
    QPlainTextEdit memo;
    memo.setFont(font);
    memo.resize(427, 200);
    memo.show();
    (void)QTest::qWaitForWindowExposed(&memo);
    const QString text = singleLine(400'000);

    std::printf("one line of N characters in a 427-pixel text area; the window wraps from %lld\n",
                static_cast<long long>(sorviken::LongLineWrapping::kLongLineCharacters));
    std::printf("%10s %16s %16s %8s %16s %16s\n", "N", "repaint nowrap", "repaint wrapped", "ratio",
                "key nowrap", "key wrapped");
    for (const qsizetype length : {10'000, 25'000, 50'000, 100'000, 200'000}) {
        double repaint[2];
        double key[2];
        for (const bool wrapped : {false, true}) {
            memo.setLineWrapMode(wrapped ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
            memo.setPlainText(text.left(length));
            memo.moveCursor(QTextCursor::End);
            settle(memo);
            repaint[wrapped] = fastestOf(5, [&] { memo.viewport()->repaint(); });
            key[wrapped] = fastestOf(3, [&] {
                QTest::keyClick(&memo, Qt::Key_A);
                memo.viewport()->repaint();
            });
        }
        std::printf("%10lld %13.2f ms %13.2f ms %8.1f %13.2f ms %13.2f ms\n",
                    static_cast<long long>(length), repaint[0], repaint[1], repaint[0] / repaint[1],
                    key[0], key[1]);
    }
}

struct WindowTimes {
    double paste;
    double repaint;
    double pass;
};

WindowTimes timeWindow(sorviken::TForm1& form, const QString& text) {
    form.Memo->clear();
    settle(form);
    QApplication::clipboard()->setText(text);
    form.Memo->setFocus();
    WindowTimes times{};
    times.paste = millisecondsOf([&] {
        form.Memo->paste();
        settle(form);
    });
    if (form.Memo->document()->characterCount() != text.size() + 1) {
        std::fprintf(stderr, "the paste holds %d characters, expected %lld\n",
                     form.Memo->document()->characterCount() - 1,
                     static_cast<long long>(text.size()));
        std::exit(1);
    }
    times.repaint = fastestOf(5, [&] { form.Memo->viewport()->repaint(); });
    times.pass = millisecondsOf([&] {
        form.ButtonClick(form.Button);
        settle(form);
    });
    return times;
}

} // namespace

int main(int argc, char* argv[]) {
    sorviken::keepLargeBuffersOutOfTheHeap(); // as the program does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const qsizetype megabytes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

    sorviken::TForm1 form;
    form.show();
    form.activateWindow();
    (void)QTest::qWaitForWindowExposed(&form);
    sorviken::FirstClick = 0; // the start-up hint is gone, as after the first click
    form.All->setChecked(true);

    printThresholdTable(form.Memo->font());

    const QString line = singleLine(megabytes * 1'000'000);
    const QString lines = inShortLines(line);
    std::printf("\n%lld characters (%lld MB as UTF-8), full direction\n",
                static_cast<long long>(line.size()), static_cast<long long>(megabytes));
    std::printf("%-24s %12s %12s %12s\n", "", "paste", "repaint", "pass");
    const WindowTimes shortLines = timeWindow(form, lines);
    std::printf("%-24s %9.1f ms %9.2f ms %9.1f ms\n", "lines of 80 characters", shortLines.paste,
                shortLines.repaint, shortLines.pass);
    const WindowTimes oneLine = timeWindow(form, line);
    std::printf("%-24s %9.1f ms %9.2f ms %9.1f ms\n", "one single line", oneLine.paste,
                oneLine.repaint, oneLine.pass);
    std::printf("%-24s %12.2f %12.2f %12.2f\n", "ratio single / 80",
                oneLine.paste / shortLines.paste, oneLine.repaint / shortLines.repaint,
                oneLine.pass / shortLines.pass);
    return 0;
}
