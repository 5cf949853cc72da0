/*
 * Turns the portal's two-step exchange, a method reply and a Response signal, into one blocking
 * call. askPortal() subscribes a ResponseListener at the predicted path, sends the call and runs a
 * local event loop, which the Response, a failed call or the timer ends. The caller must pass the
 * same token that it put in the call's options, since the path is worked out from it. Other events
 * of the thread are handled during the wait, so callers must expect their slots to run.
 */
#include "PortalRequest.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTimer>

#include <atomic>

namespace sorviken::desktop::wayland {

namespace {

constexpr char kRequestInterface[] = "org.freedesktop.portal.Request";

// Receives the one Response of a request.
class ResponseListener : public QObject {
    Q_OBJECT

public:
    PortalAnswer answer;
    bool answered = false;

signals:
    void done();

public slots:
    // Only the first Response with both arguments counts; one with fewer is ignored and the wait
    // goes on. The results need qdbus_cast because a nested map arrives still marshalled.
    void respond(const QDBusMessage& response) {
        const QList<QVariant> arguments = response.arguments();
        if (answered || arguments.size() < 2) {
            return;
        }
        answer.outcome = PortalAnswer::Outcome::Answered;
        answer.code = arguments.at(0).toUInt();
        answer.results = qdbus_cast<QVariantMap>(arguments.at(1));
        answered = true;
        emit done();
    }
};

bool listen(QDBusConnection& bus, const QString& path, ResponseListener& listener) {
    return bus.connect(QString::fromLatin1(kPortalService), path,
                       QString::fromLatin1(kRequestInterface), QStringLiteral("Response"),
                       &listener, SLOT(respond(QDBusMessage)));
}

void stopListening(QDBusConnection& bus, const QString& path, ResponseListener& listener) {
    bus.disconnect(QString::fromLatin1(kPortalService), path,
                   QString::fromLatin1(kRequestInterface), QStringLiteral("Response"), &listener,
                   SLOT(respond(QDBusMessage)));
}

} // namespace

// The counter keeps tokens distinct within the process, and the random part makes a clash with
// another run unlikely: a third call that draws 0x1a2b gives sorviken_3_00001a2b.
QString portalToken() {
    static std::atomic<unsigned> counter{0};
    return QStringLiteral("sorviken_%1_%2")
        .arg(++counter)
        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

QString portalRequestPath(const QString& uniqueName, const QString& token) {
    QString sender = uniqueName.startsWith(QLatin1Char(':')) ? uniqueName.mid(1) : uniqueName;
    // An object path's element may not hold a dot.
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QString::fromLatin1(kPortalPath) + QStringLiteral("/request/") + sender +
           QLatin1Char('/') + token;
}

PortalAnswer askPortal(QDBusConnection& bus, const QDBusMessage& call, const QString& handleToken,
                       std::chrono::milliseconds limit) {
    ResponseListener listener;
    QString path = portalRequestPath(bus.baseService(), handleToken);
    if (!listen(bus, path, listener)) {
        // The outcome stays at its default, CallFailed, and nothing has been sent yet.
        PortalAnswer failed;
        failed.error =
            QStringLiteral("its answer cannot be listened for: ") + bus.lastError().message();
        return failed;
    }

    QEventLoop loop;
    QObject::connect(&listener, &ResponseListener::done, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(limit);

    QDBusPendingCallWatcher watcher(bus.asyncCall(call, static_cast<int>(limit.count())));
    bool callFailed = false;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, [&] {
        const QDBusPendingReply<QDBusObjectPath> reply = watcher;
        if (reply.isError()) {
            callFailed = true;
            listener.answer.error = reply.error().message();
            loop.quit();
            return;
        }
        // A portal older than the token's path answers at a path of its own.
        if (const QString given = reply.value().path(); given != path && !listener.answered) {
            stopListening(bus, path, listener);
            // The path is updated so that the later unsubscribing and Close go to the request the
            // portal named.
            path = given;
            listen(bus, path, listener);
        }
    });
    // quit() has no effect on a loop that is not running yet, so a Response already taken in must
    // skip exec().
    if (!listener.answered) {
        loop.exec();
    }
    stopListening(bus, path, listener);

    // A Response wins even if the method call itself was reported as failed.
    if (listener.answered) {
        return listener.answer;
    }
    PortalAnswer unanswered;
    // The failed call's error was parked in the listener's answer; the outcome is again left at
    // its default, CallFailed.
    if (callFailed) {
        unanswered.error = listener.answer.error;
        return unanswered;
    }
    unanswered.outcome = PortalAnswer::Outcome::NoAnswer;
    // So that a dialog the portal may still show goes away with the request.
    bus.send(QDBusMessage::createMethodCall(QString::fromLatin1(kPortalService), path,
                                            QString::fromLatin1(kRequestInterface),
                                            QStringLiteral("Close")));
    return unanswered;
}

} // namespace sorviken::desktop::wayland

#include "PortalRequest.moc"
