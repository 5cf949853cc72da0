#include "SingleInstance.h"

#include "ApplicationIdentity.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace sorviken::desktop {

namespace {

constexpr char kShowWindow[] = "show-window\n";
constexpr char kPause[] = "pause\n";
constexpr char kResume[] = "resume\n";
// The answer to either: the state it is in now.
constexpr char kPausedAnswer[] = "paused\n";
constexpr char kResumedAnswer[] = "resumed\n";
// The answer: "hotkey " and the running instance's hotkey, or nothing after
// the space when it holds none.
constexpr char kHotkeyAnswer[] = "hotkey ";
constexpr int kAnswerMilliseconds = 2000;
// How long a start waits for a rival that holds the lock to listen: the
// rival is starting up at the same moment, which takes a fraction of this.
constexpr int kRivalMilliseconds = 10000;
constexpr unsigned long kRetryMilliseconds = 20;

QString sessionName() {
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
    return session;
}

} // namespace

SingleInstance::SingleInstance(const QString& directory, QObject* parent)
    : QObject(parent), socketPath_(QDir(directory).filePath(QString::fromUtf8(kApplicationId) +
                                                            ".background-" + sessionName())) {
    // The socket is the user's own: others may not even connect.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
}

SingleInstance::~SingleInstance() {
    server_.close();
    if (lockDescriptor_ >= 0) {
        ::close(lockDescriptor_);
    }
}

SingleInstance::Claim SingleInstance::claimName(QString& error) {
    if (lockDescriptor_ < 0) {
        lockDescriptor_ = ::open(QFile::encodeName(lockPath()).constData(),
                                 O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (lockDescriptor_ < 0) {
            error = lockPath() + ": " + QString::fromLocal8Bit(std::strerror(errno));
            return Claim::Failed;
        }
    }
    // Never removed: a lock file deleted and made again could be held by
    // two instances at once, one on each file.
    if (flock(lockDescriptor_, LOCK_EX | LOCK_NB) == 0) {
        return Claim::Taken;
    }
    if (errno == EWOULDBLOCK || errno == EINTR) {
        return Claim::HeldByAnother;
    }
    error = lockPath() + ": " + QString::fromLocal8Bit(std::strerror(errno));
    return Claim::Failed;
}

SingleInstance::Contact SingleInstance::reachOrClaim() {
    const QDeadlineTimer rivalDeadline(kRivalMilliseconds);
    for (;;) {
        Contact contact;
        const Ask asked = askRunningInstanceToShowWindow(contact);
        if (asked == Ask::Answered) {
            return contact;
        }
        if (asked == Ask::NoneListening) {
            switch (claimName(contact.error)) {
            case Claim::Taken:
                contact.outcome = Contact::Outcome::Claimed;
                return contact;
            case Claim::Failed:
                return contact;
            case Claim::HeldByAnother:
                // The holder is between taking the lock and listening.
                break;
            }
        }
        if (rivalDeadline.hasExpired()) {
            if (asked == Ask::Busy) {
                // It runs, but never had a moment for this start.
                contact.outcome = Contact::Outcome::Reached;
                return contact;
            }
            contact.error = QStringLiteral("another instance holds %1 but does not answer at %2")
                                .arg(lockPath(), socketPath());
            return contact;
        }
        QThread::msleep(kRetryMilliseconds);
    }
}

SingleInstance::Ask SingleInstance::askRunningInstanceToShowWindow(Contact& contact) {
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(kAnswerMilliseconds)) {
        return Ask::NoneListening;
    }
    socket.write(kShowWindow);
    const QDeadlineTimer deadline(kAnswerMilliseconds);
    while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState &&
           !deadline.hasExpired()) {
        socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    }
    if (!socket.canReadLine()) {
        return Ask::Busy;
    }
    const QString answer = QString::fromUtf8(socket.readLine(kMaximumRequestBytes)).trimmed();
    contact.outcome = Contact::Outcome::Reached;
    if (answer.startsWith(QLatin1String(kHotkeyAnswer).trimmed())) {
        contact.runningHotkey = answer.mid(int(std::strlen(kHotkeyAnswer))).trimmed();
    }
    return Ask::Answered;
}

bool SingleInstance::askRunningInstanceToPause(bool paused, QString& error) {
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(kAnswerMilliseconds)) {
        error = QStringLiteral("no background program runs in this session");
        return false;
    }
    socket.write(paused ? kPause : kResume);
    const QDeadlineTimer deadline(kAnswerMilliseconds);
    while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState &&
           !deadline.hasExpired()) {
        socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    }
    const QByteArray answer = socket.readLine(kMaximumRequestBytes);
    if (answer != (paused ? kPausedAnswer : kResumedAnswer)) {
        // An instance of an earlier version knows only show-window.
        error = QStringLiteral("the background program did not answer; quit it from its tray "
                               "icon and start it again");
        return false;
    }
    return true;
}

bool SingleInstance::listen(QString& error) {
    // Only the lock's holder gets here, so a socket at the path is one that
    // an instance left behind when it ended.
    QLocalServer::removeServer(socketPath_);
    if (server_.listen(socketPath_)) {
        return true;
    }
    error = server_.errorString();
    return false;
}

void SingleInstance::acceptConnections() {
    while (QLocalSocket* client = server_.nextPendingConnection()) {
        // Beyond a few at once, connections are closed as they come: none
        // can hold resources the instance needs.
        if (clients_ >= kMaximumClients) {
            client->abort();
            client->deleteLater();
            continue;
        }
        ++clients_;
        connect(client, &QObject::destroyed, this, [this] { --clients_; });
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        // A line longer than the request never becomes one.
        client->setReadBufferSize(kMaximumRequestBytes);
        auto* silence = new QTimer(client);
        silence->setSingleShot(true);
        connect(silence, &QTimer::timeout, client, [client] {
            client->abort();
            client->deleteLater();
        });
        silence->start(kSilenceMilliseconds);
        connect(client, &QLocalSocket::readyRead, this, [this, client] { readRequest(*client); });
        // The request may have come with the connection.
        readRequest(*client);
    }
}

void SingleInstance::readRequest(QLocalSocket& client) {
    if (client.state() != QLocalSocket::ConnectedState) {
        return;
    }
    if (!client.canReadLine()) {
        if (client.bytesAvailable() >= kMaximumRequestBytes) {
            client.abort();
            client.deleteLater();
        }
        return;
    }
    const QByteArray request = client.readLine(kMaximumRequestBytes + 1);
    if (request == kShowWindow) {
        client.write(kHotkeyAnswer + hotkeyText_.toUtf8() + '\n');
        emit showWindowRequested();
    } else if (request == kPause || request == kResume) {
        const bool paused = request == kPause;
        client.write(paused ? kPausedAnswer : kResumedAnswer);
        emit pauseRequested(paused);
    }
    // One request per connection; the answer is sent before it closes.
    client.disconnectFromServer();
}

} // namespace sorviken::desktop
