// The program entry: one application, one window, the event loop until the
// window closes.

#include "DesktopIdentity.h"
#include "MemoryTuning.h"
#include "Unit1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    sorviken::keepLargeBuffersOutOfTheHeap();
    sorviken::ApplicationArguments arguments(argc, argv);
    QApplication application(arguments.count(), arguments.values());
    arguments.dropNameUnlessTaken();
    sorviken::presentToTheDesktop();

    sorviken::TForm1 form;
    sorviken::Form1 = &form;
    form.show();
    return QApplication::exec();
}
