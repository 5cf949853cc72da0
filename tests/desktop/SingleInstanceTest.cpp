/*
 * Runs two or more instances against each other in one process, over a real lock and a local
 * socket in a temporary directory. The running instance lives on the test's thread and answers
 * while that thread processes events; a later start blocks, so it runs on a thread of its own. A
 * test therefore has to keep the event loop going while it waits, or neither side gets further.
 * Other tests connect a bare socket instead, to send what a proper start would not.
 */
#include "SingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace sorviken::desktop {
namespace {

// Runs the event loop until `condition` holds; false when it never does.
// The limit is far beyond what any step takes: it only ends a broken test.
bool processEventsUntil(const std::function<bool()>& condition) {
    // The condition is tested before the limit, so one that already holds succeeds without
    // processing any event.
    const QDeadlineTimer limit(30000);
    while (!condition()) {
        if (limit.hasExpired()) {
            return false;
        }
        // The 10 ms bound one batch of events, so that the condition is looked at again even when
        // events keep coming.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

class SingleInstanceTest : public ::testing::Test {
protected:
    // Both sides of a test find each other through this directory alone, so without it nothing
    // below makes sense. A new one per test keeps locks and sockets of different tests apart.
    void SetUp() override { ASSERT_TRUE(directory_.isValid()); }

    // The running instance, listening, with `hotkey`.
    std::unique_ptr<SingleInstance> startRunning(const QString& hotkey = "Ctrl+Shift+K") {
        // The order matters: the name is claimed first, then the hotkey is set, then listening
        // starts, so that the first client to connect already gets the right hotkey.
        auto running = std::make_unique<SingleInstance>(directory_.path());
        // Uses EXPECT since the ASSERT macros return without a value and this method returns a
        // pointer.
        EXPECT_EQ(running->reachOrClaim().outcome, SingleInstance::Contact::Outcome::Claimed);
        running->setHotkeyText(hotkey);
        QString error;
        EXPECT_TRUE(running->listen(error)) << error.toStdString();
        // The lambda counts on the fixture, which outlives the instance: tests hold the returned
        // pointer in a local variable.
        QObject::connect(running.get(), &SingleInstance::showWindowRequested,
                         [this] { ++windowsShown_; });
        return running;
    }

    // A later start, which blocks as the real one does: on a thread of its
    // own while this one serves the running instance.
    SingleInstance::Contact startLater() {
        // The policy std::launch::async is needed: a deferred call would run only when the result
        // is fetched, on this thread, which could then not serve the running instance. The
        // instance is created and destroyed inside the lambda, so it belongs to the thread that
        // uses it.
        std::future<SingleInstance::Contact> later = std::async(std::launch::async, [this] {
            return SingleInstance(directory_.path()).reachOrClaim();
        });
        // Asks with a wait of zero whether the result is there, so that this thread spends its
        // time on events. Waiting on the future directly would block both sides.
        EXPECT_TRUE(processEventsUntil(
            [&] { return later.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        return later.get();
    }

    // Returns when the attempt is decided, not necessarily connected: the running instance may
    // have closed the client already. Tests that need the connection check the state themselves.
    std::unique_ptr<QLocalSocket> connectClient(const SingleInstance& running) {
        auto client = std::make_unique<QLocalSocket>();
        client->connectToServer(running.socketPath());
        EXPECT_TRUE(
            processEventsUntil([&] { return client->state() != QLocalSocket::ConnectingState; }));
        return client;
    }

    QTemporaryDir directory_;
    // Raised by showWindowRequested of an instance from startRunning, once per request to show the
    // window.
    int windowsShown_ = 0;
};

TEST_F(SingleInstanceTest, ALaterStartReachesTheRunningOneAndLearnsItsHotkey) {
    const auto running = startRunning("Ctrl+Shift+K");
    const SingleInstance::Contact contact = startLater();
    EXPECT_EQ(contact.outcome, SingleInstance::Contact::Outcome::Reached);
    EXPECT_EQ(contact.runningHotkey.value_or("(none said)").toStdString(), "Ctrl+Shift+K");
    // One start asks for the window exactly once.
    EXPECT_EQ(windowsShown_, 1);
}

TEST_F(SingleInstanceTest, ARunningInstanceWithoutHotkeySaysSo) {
    const auto running = startRunning("");
    const SingleInstance::Contact contact = startLater();
    EXPECT_EQ(contact.outcome, SingleInstance::Contact::Outcome::Reached);
    // A hotkey that is told but empty is different from none told, so the optional has to hold a
    // value before its text is checked.
    ASSERT_TRUE(contact.runningHotkey);
    EXPECT_TRUE(contact.runningHotkey->isEmpty());
}

TEST_F(SingleInstanceTest, ALockHolderThatIsNotListeningYetIsWaitedFor) {
    SingleInstance holder(directory_.path());
    // Claimed but not listening: the moment between the two steps of a normal start, held open on
    // purpose.
    ASSERT_EQ(holder.reachOrClaim().outcome, SingleInstance::Contact::Outcome::Claimed);
    holder.setHotkeyText("Pause");
    bool shown = false;
    QObject::connect(&holder, &SingleInstance::showWindowRequested, [&] { shown = true; });
    std::future<SingleInstance::Contact> later = std::async(
        std::launch::async, [this] { return SingleInstance(directory_.path()).reachOrClaim(); });
    // The later start may neither take the name nor touch the socket.
    EXPECT_EQ(later.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    QString error;
    ASSERT_TRUE(holder.listen(error)) << error.toStdString();
    // From here on the holder can answer, but only while this thread processes events.
    ASSERT_TRUE(processEventsUntil(
        [&] { return later.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    const SingleInstance::Contact contact = later.get();
    EXPECT_EQ(contact.outcome, SingleInstance::Contact::Outcome::Reached);
    EXPECT_EQ(contact.runningHotkey.value_or("").toStdString(), "Pause");
    EXPECT_TRUE(shown);
}

TEST_F(SingleInstanceTest, TheLockHolderReplacesASocketLeftBehind) {
    // A socket file that nobody listens on, as an instance that was killed
    // leaves it.
    const QString path = SingleInstance(directory_.path()).socketPath();
    const int left = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    // Strictly less, so that the zeroed address keeps a terminating zero byte after the copied
    // path.
    ASSERT_LT(encoded.size(), int(sizeof address.sun_path));
    std::copy(encoded.begin(), encoded.end(), address.sun_path);
    // bind creates the socket file, and close below does not remove it. As listen was not called,
    // a connection to it is refused.
    ASSERT_EQ(bind(left, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(left);
    ASSERT_TRUE(QFileInfo::exists(path));

    // Its checks include that listen succeeds although the path is already taken.
    const auto running = startRunning();
    EXPECT_EQ(startLater().outcome, SingleInstance::Contact::Outcome::Reached);
    EXPECT_EQ(windowsShown_, 1);
}

TEST_F(SingleInstanceTest, ALongLineWithoutLineBreakIsCutOff) {
    const auto running = startRunning();
    const auto client = connectClient(*running);
    ASSERT_EQ(client->state(), QLocalSocket::ConnectedState);
    const QByteArray chunk(64 * 1024, 'x');
    // 64 MiB, or 1024 chunks of 64 KiB: far more than the running instance may accept before it
    // cuts the client off.
    const qint64 offered = 64 * 1024 * 1024;
    qint64 written = 0;
    // Written as fast as the running instance takes it; before the limit
    // it took everything and grew by as much.
    ASSERT_TRUE(processEventsUntil([&] {
        if (client->state() != QLocalSocket::ConnectedState) {
            return true;
        }
        // The next chunk is handed over only when the last one has left the client's buffer. So
        // written follows what the other side takes and is not inflated by data piling up here.
        if (client->bytesToWrite() == 0 && written < offered) {
            written += client->write(chunk);
        }
        return false;
    })) << "still connected after "
        << written << " bytes";
    // The connection has to end before 16 MiB, which is 256 chunks. The wide margin leaves room
    // for what the system's socket buffers hold.
    EXPECT_LT(written, offered / 4);
    EXPECT_EQ(windowsShown_, 0);
    // It still serves the next start.
    EXPECT_EQ(startLater().outcome, SingleInstance::Contact::Outcome::Reached);
    EXPECT_EQ(windowsShown_, 1);
}

// --pause and --resume: the running instance is told, and answers with
// the state it is in, which the later start reports as done.
TEST_F(SingleInstanceTest, PauseAndResumeReachTheRunningInstance) {
    const auto running = startRunning();
    // Filled on this thread while it processes events, in the order in which the requests arrive.
    std::vector<bool> told;
    QObject::connect(running.get(), &SingleInstance::pauseRequested,
                     [&](bool paused) { told.push_back(paused); });
    for (const bool paused : {true, false, true}) {
        // Captures the loop's variable by reference, which holds since the result is fetched
        // before the next round. The error text is made on the other thread and handed over with
        // the result.
        std::future<std::pair<bool, QString>> asked = std::async(std::launch::async, [&] {
            QString error;
            const bool done =
                SingleInstance(directory_.path()).askRunningInstanceToPause(paused, error);
            return std::pair{done, error};
        });
        ASSERT_TRUE(processEventsUntil(
            [&] { return asked.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        const auto [done, error] = asked.get();
        EXPECT_TRUE(done) << error.toStdString();
    }
    EXPECT_EQ(told, (std::vector<bool>{true, false, true}));
    // Pausing goes over the same socket as a start but must not open the window.
    EXPECT_EQ(windowsShown_, 0);
}

TEST_F(SingleInstanceTest, PauseWithoutARunningInstanceSaysSo) {
    QString error;
    EXPECT_FALSE(SingleInstance(directory_.path()).askRunningInstanceToPause(true, error));
    EXPECT_EQ(error.toStdString(), "no background program runs in this session");
}

TEST_F(SingleInstanceTest, AnotherRequestIsIgnoredAndClosed) {
    const auto running = startRunning();
    const auto client = connectClient(*running);
    // A complete line, so it is the unknown word that ends the connection and not a missing line
    // break.
    client->write("quit\n");
    EXPECT_TRUE(
        processEventsUntil([&] { return client->state() == QLocalSocket::UnconnectedState; }));
    EXPECT_EQ(client->readAll().toStdString(), "");
    EXPECT_EQ(windowsShown_, 0);
}

TEST_F(SingleInstanceTest, ManySilentClientsAreClosedAndARequestStillGetsThrough) {
    const auto running = startRunning();
    std::vector<std::unique_ptr<QLocalSocket>> silent;
    // With a limit of N clients this opens 3N that send nothing. At least 2N must be closed at
    // once, which leaves at most N held.
    for (int i = 0; i < 3 * SingleInstance::kMaximumClients; ++i) {
        silent.push_back(connectClient(*running));
    }
    const auto closedCount = [&] {
        return std::count_if(silent.begin(), silent.end(), [](const auto& client) {
            return client->state() == QLocalSocket::UnconnectedState;
        });
    };
    // Those beyond the limit are closed at once.
    ASSERT_TRUE(processEventsUntil([&] {
        return closedCount() >= 2 * SingleInstance::kMaximumClients;
    })) << closedCount()
        << " closed";

    // A real request among them is answered, once the silent ones have
    // been closed for their silence.
    const SingleInstance::Contact contact = startLater();
    EXPECT_EQ(contact.outcome, SingleInstance::Contact::Outcome::Reached);
    EXPECT_EQ(contact.runningHotkey.value_or("(none said)").toStdString(), "Ctrl+Shift+K");
    EXPECT_EQ(windowsShown_, 1);
    EXPECT_TRUE(processEventsUntil([&] { return closedCount() == int(silent.size()); }));
    // Closing clients must not take the listening socket down with them.
    EXPECT_TRUE(QFileInfo::exists(running->socketPath()));
}

} // namespace
} // namespace sorviken::desktop
