// Converting a large text in the window must cost no more than putting the
// text into it. This program puts a 10 MB text of about 200,000 lines into
// the window's text area, runs the conversion pass over it in each direction,
// and prints the pass's time against setPlainText's time of the same text,
// measured in the same run, and the peak memory during the pass against the
// memory once the text was loaded.

#include "MemoryTuning.h"
#include "Unit1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// Wrong-layout Latin, Cyrillic, punctuation, digits; long and empty lines;
// about targetBytes long as UTF-8.
QString mixedText(qsizetype targetBytes) {
    const QStringList words = {
        QStringLiteral("ghbdtn"), QStringLiteral("Rfr"),      QStringLiteral("ltkf?"),
        QStringLiteral("руддщ"),  QStringLiteral("Цщкдв,"),   QStringLiteral("\"Ntrcn\""),
        QStringLiteral("12345"),  QStringLiteral("[jhjij]."), QStringLiteral("Привет"),
        QStringLiteral("мир!"),   QStringLiteral("{}:<>~`"),  QStringLiteral("№3;"),
    };
    std::vector<qsizetype> wordBytes;
    for (const QString& word : words) {
        wordBytes.push_back(word.toUtf8().size());
    }
    std::mt19937 random(42);
    QString text;
    qsizetype bytes = 0;
    while (bytes < targetBytes) {
        const unsigned shape = random() % 1000;
        const int wordCount = shape < 50 ? 0 : shape < 52 ? 400 : 1 + static_cast<int>(random() % 10);
        for (int w = 0; w < wordCount; ++w) {
            if (w > 0) {
                text += QLatin1Char(' ');
                ++bytes;
            }
            const auto pick = random() % words.size();
            text += words[pick];
            bytes += wordBytes[pick];
        }
        text += QLatin1Char('\n');
        ++bytes;
    }
    return text;
}

long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::stol(line.substr(std::string(field).size()));
        }
    }
    return 0;
}

// Lets the next VmHWM reading start from the present resident size.
void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Choice {
    const char* name;
    bool all;
    bool engRus;
    bool rusEng;
};

} // namespace

int main(int argc, char* argv[]) {
    sorviken::keepLargeBuffersOutOfTheHeap(); // as the program does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    sorviken::TForm1 form;
    form.show();
    form.activateWindow();
    QApplication::processEvents();
    sorviken::FirstClick = 0; // the start-up hint is gone, as after the first click

    const QString text = mixedText(10'000'000);
    const auto lines = text.count(QLatin1Char('\n'));
    std::printf("text: %lld characters, %lld lines, %lld bytes as UTF-8\n",
                static_cast<long long>(text.size()), static_cast<long long>(lines),
                static_cast<long long>(text.toUtf8().size()));

    const Choice choices[] = {
        {"full", true, false, false},
        {"eng-rus", false, true, false},
        {"rus-eng", false, false, true},
    };
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::printf("%-8s %14s %12s %8s %12s %12s %8s\n", "dir", "setPlainText", "perevod", "ratio",
                "loaded MB", "peak MB", "ratio");
    for (const Choice& choice : choices) {
        form.All->setChecked(choice.all);
        form.ENGRUS->setChecked(choice.engRus);
        form.RUSENG->setChecked(choice.rusEng);
        std::vector<double> loadMs;
        std::vector<double> passMs;
        long loadedKb = 0;
        long peakKb = 0;
        for (int round = 0; round < rounds; ++round) {
            form.Memo->clear();
            QApplication::processEvents();
            QElapsedTimer timer;
            timer.start();
            form.Memo->setPlainText(text);
            QApplication::processEvents();
            loadMs.push_back(timer.nsecsElapsed() / 1e6);

            loadedKb = statusKb("VmRSS:");
            resetPeakMemory();
            timer.restart();
            form.ButtonClick(form.Button);
            QApplication::processEvents();
            passMs.push_back(timer.nsecsElapsed() / 1e6);
            peakKb = std::max(peakKb, statusKb("VmHWM:"));
        }
        const double load = median(loadMs);
        const double pass = median(passMs);
        std::printf("%-8s %11.1f ms %9.1f ms %8.2f %12.1f %12.1f %8.2f\n", choice.name, load, pass,
                    pass / load, loadedKb / 1024.0, peakKb / 1024.0,
                    static_cast<double>(peakKb) / loadedKb);
    }
    return 0;
}
