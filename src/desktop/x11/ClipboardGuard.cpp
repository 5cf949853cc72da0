#include "ClipboardGuard.h"
#include "DetachedProcess.h"

#include "ClipboardKeeper.h"
#include "FixLock.h"
#include "SelectionOwner.h"
#include "TextContents.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace sorviken::desktop::x11 {

namespace {

// What the fix tells the guard, and what the guard answers.
enum : std::uint8_t {
    kServe = 1,  // the body is the text to serve
    kPasteSent,  // the paste key went out
    kRestore,    // put the old clipboard back now
    kLeave,      // the clipboard was never changed: end
    kReady = 10, // the guard holds the lock and the saved clipboard
    kOwned,      // the guard serves the text on the clipboard
    kNotOwned,   // the server did not give it the clipboard
    kPasteLate,  // the paste time is over, and the program has not fetched it
    kPasted,     // the focused program fetched the paste
    kNotPasted,  // it did not, within the grace time
    kRestored,   // the old clipboard is back
};

constexpr auto kStartTime = std::chrono::seconds(5);
constexpr auto kAnswerTime = std::chrono::seconds(5);

class Guard {
public:
    Guard(XConnection& x, MessageChannel& channel, const SavedSelection& saved,
          std::uint32_t focusedClient, const GuardTimes& times)
        : x_(x), channel_(channel), saved_(saved), focusedClient_(focusedClient), times_(times),
          lock_(x), clipboard_(x, x.atom("CLIPBOARD")) {}

    [[noreturn]] void run();

private:
    std::optional<Message> nextMessage();
    void fixEnded();
    PasteFetch waitForFetch();
    void restore();
    [[noreturn]] void finish();

    XConnection& x_;
    MessageChannel& channel_;
    const SavedSelection& saved_;
    std::uint32_t focusedClient_;
    GuardTimes times_;
    FixLock lock_;
    SelectionOwner clipboard_;
    bool pasteSent_ = false;
    bool handed_ = false;
};

// The next message from the fix, serving the clipboard meanwhile; none
// once the fix has gone.
std::optional<Message> Guard::nextMessage() {
    while (channel_.open()) {
        x_.waitFor(Clock::now() + std::chrono::hours(1),
                   [&](const xcb_generic_event_t&) { return x_.woken(); });
        if (x_.broken()) {
            return std::nullopt;
        }
        if (x_.woken()) {
            if (auto message = channel_.receive(Clock::now() + kAnswerTime)) {
                return message;
            }
        }
    }
    return std::nullopt;
}

void Guard::run() {
    lock_.takeOver();
    if (!channel_.send(kReady)) {
        finish();
    }
    x_.setWakeDescriptor(channel_.descriptor());
    for (;;) {
        const auto message = nextMessage();
        if (!message) {
            // The fix has gone halfway: a paste that was asked for is still
            // served to the program, then the clipboard goes back.
            x_.setWakeDescriptor(-1);
            if (pasteSent_ && clipboard_.owning()) {
                waitForFetch();
            }
            restore();
            finish();
        }
        switch (message->type) {
        case kServe:
            channel_.send(clipboard_.own(textContents(x_, message->body), x_.serverTime())
                              ? kOwned
                              : kNotOwned);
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
        case kLeave:
            lock_.release();
            _exit(0);
        default:
            break;
        }
    }
}

PasteFetch Guard::waitForFetch() {
    const auto start = Clock::now();
    const auto late = start + times_.paste;
    const auto giveUp = start + std::max(times_.paste, times_.pasteGrace);
    // Only the focused program's fetch counts: a clipboard history tool
    // fetches every new clipboard at once, and another client may start a
    // fetch in increments and never finish it.
    const auto fetched = [&] {
        return clipboard_.deliveriesTo(focusedClient_) > 0 &&
               !clipboard_.transferringTo(focusedClient_);
    };
    bool toldLate = false;
    while (!fetched() && clipboard_.owning() && Clock::now() < giveUp && !x_.broken()) {
        if (!toldLate && Clock::now() >= late) {
            channel_.send(kPasteLate);
            toldLate = true;
        }
        x_.waitFor(toldLate ? giveUp : late,
                   [&](const xcb_generic_event_t&) { return fetched() || !clipboard_.owning(); });
    }
    if (!fetched()) {
        return PasteFetch::NotFetched;
    }
    // A program may ask for more than one format; the old clipboard goes
    // back once its requests have stopped.
    while (Clock::now() - clipboard_.lastRequestFrom(focusedClient_) < times_.quiet &&
           clipboard_.owning() && !x_.broken()) {
        x_.waitFor(clipboard_.lastRequestFrom(focusedClient_) + times_.quiet, nullptr);
    }
    return PasteFetch::Fetched;
}

// Puts the old clipboard back and, where a clipboard manager runs, hands it
// over, before the fix is told: once the fix has ended, the clipboard is
// where it stays.
void Guard::restore() {
    clipboard_.own(saved_.contents, x_.serverTime());
    handed_ = handToClipboardManager(x_, clipboard_);
}

void Guard::finish() {
    lock_.release();
    channel_.send(kRestored);
    // The end of the channel tells the fix that nothing of the guard waits
    // any longer for it.
    channel_.close();
    if (clipboard_.owning() && !handed_) {
        serveUntilReplaced(x_, {&clipboard_});
    }
    _exit(0);
}

} // namespace

std::optional<ClipboardGuard> ClipboardGuard::start(XConnection& x, const SavedSelection& saved,
                                                    std::uint32_t focusedClient,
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
        // The fix's connection is the fix's alone: the guard must not keep
        // it open, or the server would not see the fix end.
        close(xcb_get_file_descriptor(x.get()));
        detachFromCaller();
        MessageChannel channel(ends[1]);
        XConnection own;
        if (!own.connected()) {
            _exit(1);
        }
        Guard(own, channel, saved, focusedClient, times).run();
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

std::optional<Message> ClipboardGuard::await(std::chrono::steady_clock::time_point deadline) {
    return channel_.receive(deadline);
}

bool ClipboardGuard::serve(const std::string& text) {
    if (!channel_.send(kServe, text)) {
        return false;
    }
    const auto answer = await(Clock::now() + kAnswerTime);
    return answer && answer->type == kOwned;
}

PasteFetch ClipboardGuard::waitForPaste(const std::function<void()>& late) {
    channel_.send(kPasteSent);
    for (;;) {
        // The guard answers within its grace time, and ends the channel if
        // it goes.
        const auto answer = await(Clock::now() + std::chrono::minutes(10));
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
    // The clipboard is back, or handed to a manager, before the fix
    // reports; the guard ends the channel once it has nothing left to do
    // but serve the clipboard.
    const auto deadline = Clock::now() + kAnswerTime;
    while (channel_.open() && Clock::now() < deadline) {
        await(deadline);
    }
    channel_.close();
}

void ClipboardGuard::restore() {
    if (channel_.send(kRestore)) {
        awaitEnd();
    }
}

void ClipboardGuard::leave() {
    if (channel_.send(kLeave)) {
        awaitEnd();
    }
}

} // namespace sorviken::desktop::x11
