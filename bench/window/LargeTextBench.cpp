// Converting a large text in the window must cost no more than putting the
// text into it. This program puts a 10 MB text of about 200,000 lines into
// the window's text area, runs the conversion pass over it in each direction,
// and prints the pass's time against setPlainText's time of the same text,
// measured in the same run, and the peak memory during the pass against the
// memory once the text was loaded.

#include "Median.h"
#include "MemoryTuning.h"
#include "MixedText.h"
#include "Unit1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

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

    // Lines of 10 to 90 bytes: about 200,000 lines.
    const std::string utf8 = sorviken::bench::mixedText(10'000'000, {.longestLine = 90});
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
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
        const double load = sorviken::bench::median(loadMs);
        const double pass = sorviken::bench::median(passMs);
        std::printf("%-8s %11.1f ms %9.1f ms %8.2f %12.1f %12.1f %8.2f\n", choice.name, load, pass,
                    pass / load, loadedKb / 1024.0, peakKb / 1024.0,
                    static_cast<double>(peakKb) / loadedKb);
    }
    return 0;
}
