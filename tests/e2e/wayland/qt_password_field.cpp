// A password field of the tests' own in Qt: a line edit in password echo
// mode, as a login form's. Qt refuses to copy from it and shows no primary
// selection for it, as Firefox's and Chromium's password fields do. It
// writes its text, caret and selection to STATE_FILE at every change, as
// "text<TAB>caret<TAB>selection start<TAB>selection end".
//     qt_password_field STATE_FILE

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSaveFile>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The app id the compositor knows the window by.
    QGuiApplication::setDesktopFileName("qt-password-field");
    if (argc != 2) {
        return 2;
    }
    const QString stateFile = QString::fromLocal8Bit(argv[1]);
    QLineEdit field;
    field.setEchoMode(QLineEdit::Password);
    const auto writeState = [&] {
        const int caret = field.cursorPosition();
        const int start = field.hasSelectedText() ? field.selectionStart() : caret;
        const int end = field.hasSelectedText() ? field.selectionEnd() : caret;
        QSaveFile file(stateFile);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QString("%1\t%2\t%3\t%4\n")
                           .arg(field.text())
                           .arg(caret)
                           .arg(start)
                           .arg(end)
                           .toUtf8());
            file.commit();
        }
    };
    QObject::connect(&field, &QLineEdit::textChanged, writeState);
    QObject::connect(&field, &QLineEdit::cursorPositionChanged, writeState);
    QObject::connect(&field, &QLineEdit::selectionChanged, writeState);
    field.resize(400, 40);
    field.show();
    writeState();
    return application.exec();
}
