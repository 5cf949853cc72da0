// The yardstick for the window's start-up: a bare Qt program with one
// QPlainTextEdit window and nothing else.

#include <QApplication>
#include <QPlainTextEdit>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QPlainTextEdit editor;
    editor.resize(427, 275);
    editor.show();
    return QApplication::exec();
}
