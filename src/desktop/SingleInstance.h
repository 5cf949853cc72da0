#pragma once

// One background instance per session: the first listens on a local socket
// in the user's runtime directory, named after the application id and the
// display; a later start finds it there and asks it to show its window.

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace sorviken::desktop {

class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(QObject* parent = nullptr);

    // Asks a running instance to show its window; true when one answered.
    bool askRunningInstanceToShowWindow();
    // Becomes the running instance; false with `error` set when the socket
    // cannot be opened.
    bool listen(QString& error);

    static QString socketPath();

signals:
    void showWindowRequested();

private:
    void readRequests();

    QLocalServer server_;
};

} // namespace sorviken::desktop
