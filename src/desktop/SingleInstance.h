#pragma once

// One background instance per session. The name is taken atomically: the
// instance that holds the lock file beside the socket (flock, for as long
// as it runs) is the only one that may remove a socket left behind and
// listen there. A later start finds it at the socket and asks it to show
// its window; the running instance answers with the hotkey it holds.

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <optional>

namespace sorviken::desktop {

class SingleInstance : public QObject {
    Q_OBJECT

public:
    // `directory` must be the user's own (see RuntimeDirectory.h).
    explicit SingleInstance(const QString& directory, QObject* parent = nullptr);
    ~SingleInstance() override;

    struct Contact {
        enum class Outcome {
            Claimed, // this instance holds the name; listen() next
            Reached, // another one runs and was asked to show its window
            Failed,  // see error
        };
        Outcome outcome = Outcome::Failed;
        // Reached: the running instance's hotkey as it wrote it, empty when
        // it holds none; unset when it did not say.
        std::optional<QString> runningHotkey;
        QString error;
    };

    // Reaches the running instance, or takes the name when none runs. A
    // rival that holds the lock but does not listen yet is waited for.
    Contact reachOrClaim();

    // Opens the socket; only after reachOrClaim() gave Claimed. False with
    // `error` set when it cannot be opened.
    bool listen(QString& error);

    // Asks the running instance to let its key go (true) or hold it again;
    // false with `error` set when none runs or it did not answer.
    bool askRunningInstanceToPause(bool paused, QString& error);

    // What this instance tells a later start about its hotkey.
    void setHotkeyText(const QString& hotkey) { hotkeyText_ = hotkey; }

    QString socketPath() const { return socketPath_; }
    QString lockPath() const { return socketPath_ + QStringLiteral(".lock"); }

    // The limits on what a connection may cost the running instance.
    static constexpr int kMaximumClients = 16;
    static constexpr qint64 kMaximumRequestBytes = 64;
    static constexpr int kSilenceMilliseconds = 2000;

signals:
    void showWindowRequested();
    // --pause (true) or --resume (false) from another start.
    void pauseRequested(bool paused);

private:
    enum class Claim { Taken, HeldByAnother, Failed };
    Claim claimName(QString& error);
    enum class Ask {
        NoneListening, // no instance at the socket
        Answered,      // one showed its window; `contact` says what it said
        Busy,          // one closed the connection unanswered: too many at once
    };
    Ask askRunningInstanceToShowWindow(Contact& contact);
    void acceptConnections();
    void readRequest(class QLocalSocket& client);

    QString socketPath_;
    QString hotkeyText_;
    int lockDescriptor_ = -1;
    int clients_ = 0; // declared before server_, which deletes the clients
    QLocalServer server_;
};

} // namespace sorviken::desktop
