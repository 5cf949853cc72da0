// The program entry: one application, one window, the event loop until the
// window closes.

#include "ApplicationIdentity.h"
#include "MemoryTuning.h"
#include "Unit1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    sorviken::keepLargeBuffersOutOfTheHeap();
    QApplication application(argc, argv);
    // The name the desktop shows for the program. Not the display name: Qt
    // would append that to the window's own caption.
    QApplication::setApplicationName(QString::fromUtf8(sorviken::kApplicationTitle));

    sorviken::TForm1 form;
    sorviken::Form1 = &form;
    form.show();
    return QApplication::exec();
}
