// The program entry: one application, one window, the event loop until the
// window closes. The desktop options (--fix-selection, --background) run
// the program without its window instead, and --help and --version need no
// window toolkit at all.

#include "DesktopIdentity.h"
#include "DesktopMain.h"
#include "MemoryTuning.h"
#include "SessionBus.h"
#include "SettingsDialog.h"
#include "Translations.h"
#include "Unit1.h"

#include <QApplication>

#include <memory>

namespace {

// Shows the one window, creating it the first time; it lives until the
// event loop ends.
void openWindow() {
    static std::unique_ptr<sorviken::TForm1> form;
    if (!form) {
        form = std::make_unique<sorviken::TForm1>();
        sorviken::Form1 = form.get();
        sorviken::preferTheThemesIconOnceDrawn(*form);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
            sorviken::Form1 = nullptr;
            form.reset();
        });
    }
    form->show();
    form->raise();
    form->activateWindow();
}

} // namespace

int main(int argc, char* argv[]) {
    using Action = sorviken::desktop::DesktopRequest::Action;
    const auto desktop = sorviken::desktop::readDesktopRequest(argc, argv);
    if (!sorviken::desktop::needsWindowToolkit(desktop)) {
        return sorviken::desktop::runWithoutWindow(desktop);
    }
    // Qt aborts where it finds no display; the user gets one line instead.
    if (!sorviken::desktop::graphicalSessionAnswers(desktop)) {
        return 1;
    }

    sorviken::keepLargeBuffersOutOfTheHeap();
    sorviken::desktop::neverStartASessionBus();
    sorviken::ApplicationArguments arguments(argc, argv);
    QApplication application(arguments.count(), arguments.values());
    arguments.dropNameUnlessTaken();
    sorviken::presentToTheDesktop();
    sorviken::desktop::installTranslations();
    if (desktop.action == Action::Background) {
        return sorviken::desktop::runInBackground(desktop, openWindow);
    }
    if (desktop.action == Action::Settings) {
        return sorviken::desktop::runSettingsWindow();
    }

    sorviken::TForm1 form;
    sorviken::Form1 = &form;
    sorviken::preferTheThemesIconOnceDrawn(form);
    form.show();
    return QApplication::exec();
}
