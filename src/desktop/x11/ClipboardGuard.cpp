#include "ClipboardGuard.h"

#include "ClipboardKeeper.h"
#include "FixLock.h"
#include "GuardLoop.h"
#include "PasteFetchWait.h"
#include "SelectionOwner.h"
#include "TextContents.h"

#include <unistd.h>

#include <cstdio>

namespace sorviken::desktop::x11 {

namespace {

constexpr auto kAnswerTime = std::chrono::seconds(5);

class Guard : public GuardSide {
public:
    // Takes the fix lock over from the fix's window and wakes for the fix's
    // messages.
    Guard(XConnection& x, MessageChannel& channel, const SavedSelection& saved,
          ProgramId focusedProgram, const GuardTimes& times)
        : x_(x), channel_(channel), saved_(saved), focusedProgram_(focusedProgram), times_(times),
          lock_(x), clipboard_(x, x.atom("CLIPBOARD")) {
        lock_.takeOver();
        x_.setWakeDescriptor(channel_.descriptor());
    }

    std::optional<Message> nextMessage() override;
    bool serve(const std::string& text) override;
    bool serving() const override { return clipboard_.owning(); }
    PasteFetch waitForFetch() override;
    void restore() override;
    // Taking the clipboard back is enough: the server refuses a late copy,
    // which comes with the older time of the key.
    void undoLateCopy() override { restore(); }
    [[noreturn]] void finish() override;
    [[noreturn]] void leave() override;

private:
    XConnection& x_;
    MessageChannel& channel_;
    const SavedSelection& saved_;
    ProgramId focusedProgram_;
    GuardTimes times_;
    FixLock lock_;
    SelectionOwner clipboard_;
    bool handed_ = false;
};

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
    // The channel's end would wake every wait from here on.
    x_.setWakeDescriptor(-1);
    return std::nullopt;
}

bool Guard::serve(const std::string& text) {
    return clipboard_.own(textContents(x_, text), x_.serverTime());
}

PasteFetch Guard::waitForFetch() {
    // Only the focused program's fetch counts: a clipboard history tool
    // fetches every new clipboard at once, and another client may start a
    // fetch in increments and never finish it.
    const bool fetched = waitForPasteFetch(
        x_, clipboard_, {times_.paste, times_.pasteGrace, times_.quiet},
        [&] {
            return clipboard_.deliveriesTo(focusedProgram_) > 0 &&
                   !clipboard_.transferringTo(focusedProgram_);
        },
        [&] { return clipboard_.lastRequestFrom(focusedProgram_); },
        [&] { channel_.send(kPasteLate); });
    return fetched ? PasteFetch::Fetched : PasteFetch::NotFetched;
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
    // any longer for it; no wait of ours may watch the closed descriptor.
    x_.setWakeDescriptor(-1);
    channel_.close();
    if (clipboard_.owning() && !handed_) {
        serveUntilReplaced(x_, {&clipboard_});
    }
    _exit(0);
}

void Guard::leave() {
    lock_.release();
    _exit(0);
}

} // namespace

std::optional<ClipboardGuard> startClipboardGuard(XConnection& x, const SavedSelection& saved,
                                                  ProgramId focusedProgram, const GuardTimes& times,
                                                  std::string& error) {
    return GuardClient::start(
        xcb_get_file_descriptor(x.get()),
        [&](MessageChannel& channel) {
            XConnection own;
            if (own.connected()) {
                Guard guard(own, channel, saved, focusedProgram, times);
                runGuard(guard, channel);
            }
        },
        error);
}

} // namespace sorviken::desktop::x11
