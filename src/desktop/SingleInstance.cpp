#include "SingleInstance.h"

#include "ApplicationIdentity.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace sorviken::desktop {

namespace {

constexpr char kShowWindow[] = "show-window\n";
constexpr int kAnswerMilliseconds = 2000;

} // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {
    // The socket is the user's own: others may not even connect.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::readRequests);
}

QString SingleInstance::socketPath() {
    // Each X display, or Wayland display, is a session of its own.
    QString session = qEnvironmentVariable("DISPLAY");
    if (session.isEmpty()) {
        session = qEnvironmentVariable("WAYLAND_DISPLAY");
    }
    for (QChar& c : session) {
        if (!c.isLetterOrNumber()) {
            c = u'_';
        }
    }
    QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (directory.isEmpty()) {
        directory = QDir::tempPath();
    }
    return QDir(directory).filePath(QString::fromUtf8(kApplicationId) + ".background-" + session);
}

bool SingleInstance::askRunningInstanceToShowWindow() {
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(kAnswerMilliseconds)) {
        return false;
    }
    socket.write(kShowWindow);
    if (!socket.waitForBytesWritten(kAnswerMilliseconds)) {
        return false;
    }
    // The running instance closes the connection once it has read the request.
    socket.waitForDisconnected(kAnswerMilliseconds);
    return true;
}

bool SingleInstance::listen(QString& error) {
    const QString path = socketPath();
    if (server_.listen(path)) {
        return true;
    }
    // Nobody answered at that path, so the socket is left from an instance
    // that ended without removing it.
    QLocalServer::removeServer(path);
    if (server_.listen(path)) {
        return true;
    }
    error = server_.errorString();
    return false;
}

void SingleInstance::readRequests() {
    while (QLocalSocket* client = server_.nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        const auto read = [this, client] {
            while (client->canReadLine()) {
                if (client->readLine() == kShowWindow) {
                    emit showWindowRequested();
                }
                client->disconnectFromServer();
            }
        };
        connect(client, &QLocalSocket::readyRead, this, read);
        // The request may have come with the connection.
        read();
    }
}

} // namespace sorviken::desktop
