#include "ClipboardGuard.h"
#include "DetachedProcess.h"

#include "ClipboardKeeper.h"
#include "ClipboardSource.h"
#include "SelectionDevice.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <memory>

namespace sorviken::desktop::wayland {

namespace {

// What the fix tells the guard, and what the guard answers.
enum : std::uint8_t {
    kServe = 1,    // the body is the text to offer
    kPasteSent,    // the paste key went out
    kRestore,      // put the old clipboard back now
    kUndoLateCopy, // nothing was copied: undo a copy that comes late
    kReady = 10,   // the guard holds the lock and the saved clipboard
    kOwned,        // the guard offers the text as the clipboard
    kNotOwned,     // the compositor did not take the offer
    kPasteLate,    // the paste time is over, and nobody has fetched it
    kPasted,       // the paste was fetched
    kNotPasted,    // it was not, within the grace time
    kRestored,     // the old clipboard is back, or was never changed
};

constexpr auto kStartTime = std::chrono::seconds(5);
constexpr auto kAnswerTime = std::chrono::seconds(5);
// The longest the guard waits for the clients that fetch every new
// clipboard at once before it lets the paste key go out regardless.
constexpr auto kSettleLimit = std::chrono::seconds(1);

class Guard {
public:
    Guard(WaylandConnection& connection, MessageChannel& channel, const SavedSelection& saved,
          FixLock& lock, const GuardTimes& times)
        : connection_(connection), channel_(channel), saved_(saved), lock_(lock), times_(times),
          device_(connection) {}

    [[noreturn]] void run();

private:
    std::optional<Message> nextMessage();
    bool serve(const std::string& text);
    void settle();
    PasteFetch waitForFetch();
    void undoLateCopy();
    void restore();
    [[noreturn]] void finish();

    WaylandConnection& connection_;
    MessageChannel& channel_;
    const SavedSelection& saved_;
    FixLock& lock_;
    GuardTimes times_;
    SelectionDevice device_;
    std::unique_ptr<ClipboardSource> conversion_;
    std::unique_ptr<ClipboardSource> restored_;
    int deliveredBeforePaste_ = 0;
    bool pasteSent_ = false;
};

// The next message from the fix, serving the clipboard meanwhile; none
// once the fix has gone.
std::optional<Message> Guard::nextMessage() {
    bool readable = false;
    const int id =
        connection_.watch({channel_.descriptor(), POLLIN, [&](short) { readable = true; }});
    std::optional<Message> message;
    while (channel_.open() && !connection_.broken() && !message) {
        readable = false;
        connection_.waitFor(Clock::now() + std::chrono::hours(1), [&] { return readable; });
        if (readable) {
            message = channel_.receive(Clock::now() + kAnswerTime);
        }
    }
    connection_.unwatch(id);
    return message;
}

void Guard::run() {
    if (!channel_.send(kReady)) {
        finish();
    }
    for (;;) {
        const auto message = nextMessage();
        if (!message) {
            // The fix has gone halfway: a paste that was asked for is still
            // served, then the clipboard goes back.
            if (pasteSent_ && conversion_ && !conversion_->cancelled()) {
                waitForFetch();
            }
            restore();
            finish();
        }
        switch (message->type) {
        case kServe:
            channel_.send(serve(message->body) ? kOwned : kNotOwned);
            break;
        case kPasteSent: {
            pasteSent_ = true;
            const PasteFetch fetch = waitForFetch();
            restore();
            channel_.send(fetch == PasteFetch::Fetched ? kPasted : kNotPasted);
            finish();
        }
        case kRestore:
            restore();
            finish();
        case kUndoLateCopy:
            undoLateCopy();
            finish();
        default:
            break;
        }
    }
}

bool Guard::serve(const std::string& text) {
    conversion_ = std::make_unique<ClipboardSource>(connection_, textContents(text));
    device_.setClipboard(conversion_->get());
    if (!connection_.roundtrip() || conversion_->cancelled()) {
        return false;
    }
    settle();
    deliveredBeforePaste_ = conversion_->delivered();
    return !conversion_->cancelled();
}

// Data control does not say who fetched an offer. Clients that fetch every
// new clipboard (history tools) do so at once, before any paste key: their
// fetches are let finish first, and only a fetch after the key counts.
void Guard::settle() {
    const auto limit = Clock::now() + kSettleLimit;
    const auto settled = [&] {
        return conversion_->cancelled() ||
               (!conversion_->transferring() &&
                Clock::now() - conversion_->lastRequest() >= times_.quiet);
    };
    while (!settled() && Clock::now() < limit && !connection_.broken()) {
        connection_.waitFor(std::min(limit, Clock::now() + times_.quiet), settled);
    }
}

PasteFetch Guard::waitForFetch() {
    const auto start = Clock::now();
    const auto late = start + times_.paste;
    const auto giveUp = start + std::max(times_.paste, times_.pasteGrace);
    const auto fetched = [&] {
        return conversion_->delivered() > deliveredBeforePaste_ && !conversion_->transferring();
    };
    const auto over = [&] { return fetched() || conversion_->cancelled(); };
    bool toldLate = false;
    while (!over() && Clock::now() < giveUp && !connection_.broken()) {
        if (!toldLate && Clock::now() >= late) {
            channel_.send(kPasteLate);
            toldLate = true;
        }
        connection_.waitFor(toldLate ? giveUp : late, over);
    }
    if (!fetched()) {
        return PasteFetch::NotFetched;
    }
    // A program may ask for more than one type; the old clipboard goes back
    // once its requests have stopped.
    const auto quiet = [&] {
        return conversion_->cancelled() ||
               (!conversion_->transferring() &&
                Clock::now() - conversion_->lastRequest() >= times_.quiet);
    };
    while (!quiet() && !connection_.broken()) {
        connection_.waitFor(conversion_->lastRequest() + times_.quiet, quiet);
    }
    return PasteFetch::Fetched;
}

void Guard::undoLateCopy() {
    const auto changes = device_.clipboardChanges();
    connection_.waitFor(Clock::now() + times_.lateCopy,
                        [&] { return device_.clipboardChanges() != changes; });
    if (device_.clipboardChanges() != changes) {
        restore();
    }
}

// Puts the old clipboard back, every type of it, before the fix is told.
void Guard::restore() {
    if (saved_.contents.owned) {
        restored_ = std::make_unique<ClipboardSource>(connection_, saved_.contents);
        device_.setClipboard(restored_->get());
    } else {
        device_.setClipboard(nullptr);
    }
    connection_.roundtrip();
    conversion_.reset();
}

void Guard::finish() {
    lock_.release();
    channel_.send(kRestored);
    // The end of the channel tells the fix that nothing of the guard waits
    // any longer for it.
    channel_.close();
    conversion_.reset();
    if (restored_ && !restored_->cancelled()) {
        serveUntilReplaced(connection_, {restored_.get()});
    }
    connection_.flush();
    _exit(0);
}

} // namespace

std::optional<ClipboardGuard> ClipboardGuard::start(WaylandConnection& connection,
                                                    const SavedSelection& saved, FixLock& lock,
                                                    const GuardTimes& times, std::string& error) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        error = "cannot start the process that holds the clipboard";
        return std::nullopt;
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        error = "cannot start the process that holds the clipboard";
        return std::nullopt;
    }
    if (child == 0) {
        close(ends[0]);
        // The fix's connection is the fix's alone: the guard speaks on its
        // own, and must not keep the fix's open after the fix has gone.
        close(connection.descriptor());
        detachFromCaller();
        // A reader that goes before the end of a transfer must not kill us.
        std::signal(SIGPIPE, SIG_IGN);
        MessageChannel channel(ends[1]);
        WaylandConnection own;
        if (!own.connected() || !own.missingProtocols().empty()) {
            _exit(1);
        }
        Guard(own, channel, saved, lock, times).run();
    }
    close(ends[1]);
    ClipboardGuard guard{MessageChannel(ends[0])};
    const auto ready = guard.channel_.receive(Clock::now() + kStartTime);
    if (!ready || ready->type != kReady) {
        error = "the process that holds the clipboard did not start";
        return std::nullopt;
    }
    return guard;
}

bool ClipboardGuard::serve(const std::string& text) {
    if (!channel_.send(kServe, text)) {
        return false;
    }
    const auto answer = channel_.receive(Clock::now() + kAnswerTime);
    return answer && answer->type == kOwned;
}

PasteFetch ClipboardGuard::waitForPaste(const std::function<void()>& late) {
    channel_.send(kPasteSent);
    for (;;) {
        // The guard answers within its grace time, and ends the channel if
        // it goes.
        const auto answer = channel_.receive(Clock::now() + std::chrono::minutes(10));
        if (!answer) {
            return PasteFetch::NotFetched;
        }
        if (answer->type == kPasteLate) {
            late();
            continue;
        }
        const PasteFetch fetch =
            answer->type == kPasted ? PasteFetch::Fetched : PasteFetch::NotFetched;
        awaitEnd();
        return fetch;
    }
}

void ClipboardGuard::awaitEnd() {
    // The clipboard is back before the guard reports; it ends the channel
    // once it has nothing left to do but serve the clipboard.
    const auto deadline = Clock::now() + kAnswerTime;
    while (channel_.open() && Clock::now() < deadline) {
        channel_.receive(deadline);
    }
    channel_.close();
}

void ClipboardGuard::restore() {
    if (channel_.send(kRestore)) {
        awaitEnd();
    }
}

void ClipboardGuard::undoLateCopy() {
    if (channel_.send(kUndoLateCopy)) {
        // The guard watches for the late copy on its own; the fix need not
        // wait for it.
        channel_.close();
    }
}

} // namespace sorviken::desktop::wayland
