// An editor of the tests' own that copies late: a plain text area whose
// copy key puts the selection on the clipboard only DELAY_MS later, as a
// busy program does. It says "copying later" on standard output when the
// key comes and "copied" once it has copied, and writes its whole text to
// STATE_FILE at every change.
//     slow_copy_editor STATE_FILE DELAY_MS

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTimer>

#include <cstdio>

namespace {

class SlowCopyEditor : public QPlainTextEdit {
public:
    explicit SlowCopyEditor(int delay) : delay_(delay) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Copy)) {
            std::printf("copying later\n");
            std::fflush(stdout);
            QTimer::singleShot(delay_, this, [this] {
                copy();
                std::printf("copied\n");
                std::fflush(stdout);
            });
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }

private:
    int delay_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The app id the compositor knows the window by.
    QGuiApplication::setDesktopFileName("slow-copy-editor");
    if (argc != 3) {
        return 2;
    }
    const QString stateFile = QString::fromLocal8Bit(argv[1]);
    SlowCopyEditor editor(QString::fromLocal8Bit(argv[2]).toInt());
    QObject::connect(&editor, &QPlainTextEdit::textChanged, [&] {
        QSaveFile file(stateFile);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(editor.toPlainText().toUtf8());
            file.commit();
        }
    });
    editor.resize(500, 300);
    editor.show();
    return application.exec();
}
