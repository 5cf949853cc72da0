#include "ClipboardGuard.h"

#include "ClipboardKeeper.h"
#include "ClipboardSource.h"
#include "GuardLoop.h"
#include "SelectionDevice.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <memory>

namespace sorviken::desktop::wayland {

namespace {

constexpr auto kAnswerTime = std::chrono::seconds(5);
// The longest the guard waits for the clients that fetch every new
// clipboard at once before it lets the paste key go out regardless.
constexpr auto kSettleLimit = std::chrono::seconds(1);
// How often the old clipboard is put back over a manager's late copy of
// the conversion.
constexpr int kRestoresAfterManager = 3;

// The text of saved contents, as readText would read it from an offer.
std::optional<std::string> textOf(const ClipboardContents& contents) {
    for (const char* type : {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain"}) {
        if (const auto* format = contents.find(type)) {
            return format->bytes;
        }
    }
    return std::nullopt;
}

class Guard : public GuardSide {
public:
    Guard(WaylandConnection& connection, MessageChannel& channel, const SavedSelection& saved,
          FixLock& lock, const GuardTimes& times)
        : connection_(connection), channel_(channel), saved_(saved), lock_(lock), times_(times),
          device_(connection) {}

    std::optional<Message> nextMessage() override;
    bool serve(const std::string& text) override;
    bool serving() const override { return conversion_ && !conversion_->cancelled(); }
    PasteFetch waitForFetch() override;
    void restore() override;
    void undoLateCopy() override;
    [[noreturn]] void finish() override;
    [[noreturn]] void leave() override;

private:
    void settle();
    // Whether the conversion, no longer ours, is on the clipboard still:
    // a clipboard manager read it and offers it again as its own. From
    // then on the program fetches it from the manager, out of our sight.
    bool takenOverByManager();
    // Waits until the clipboard has stopped changing hands, as long as the
    // settle limit.
    void awaitQuietClipboard();

    WaylandConnection& connection_;
    MessageChannel& channel_;
    const SavedSelection& saved_;
    FixLock& lock_;
    GuardTimes times_;
    SelectionDevice device_;
    std::unique_ptr<ClipboardSource> conversion_;
    std::unique_ptr<ClipboardSource> restored_;
    std::string converted_;
    Clock::time_point servedAt_{};
    int deliveredBeforePaste_ = 0;
    bool takenOver_ = false;
    // Some client read each new clipboard at once: a manager or a history
    // tool, which may offer our conversion again after the restore.
    bool managerSeen_ = false;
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

bool Guard::serve(const std::string& text) {
    converted_ = text;
    conversion_ = std::make_unique<ClipboardSource>(connection_, textContents(text));
    device_.setClipboard(conversion_->get());
    if (!connection_.roundtrip() || conversion_->cancelled()) {
        return false;
    }
    servedAt_ = Clock::now();
    settle();
    deliveredBeforePaste_ = conversion_->delivered();
    managerSeen_ = conversion_->requests() > 0;
    if (conversion_->cancelled()) {
        takenOver_ = takenOverByManager();
        managerSeen_ = managerSeen_ || takenOver_;
        return takenOver_;
    }
    return true;
}

// Data control does not say who fetched an offer. Clients that fetch every
// new clipboard (history tools, managers) do so at once, before any paste
// key: their fetches are let finish first, for at least the quiet time
// after the offer, and only a fetch after the key counts. A manager that
// offers the conversion again as its own has taken it over.
void Guard::settle() {
    const auto limit = Clock::now() + kSettleLimit;
    const auto settled = [&] {
        return conversion_->cancelled() ||
               (!conversion_->transferring() &&
                Clock::now() - std::max(servedAt_, conversion_->lastRequest()) >= times_.quiet);
    };
    while (!settled() && Clock::now() < limit && !connection_.broken()) {
        connection_.waitFor(std::min(limit, Clock::now() + times_.quiet), settled);
    }
}

bool Guard::takenOverByManager() {
    // The new owner's offer comes with the cancel, or just after it.
    connection_.roundtrip();
    const auto text = readClipboardText(connection_, device_, std::chrono::milliseconds(1000));
    if (!text || *text != converted_) {
        return false;
    }
    awaitQuietClipboard();
    return true;
}

void Guard::awaitQuietClipboard() {
    const auto limit = Clock::now() + kSettleLimit;
    for (auto changes = device_.clipboardChanges(); Clock::now() < limit && !connection_.broken();
         changes = device_.clipboardChanges()) {
        if (!connection_.waitFor(std::min(limit, Clock::now() + times_.quiet),
                                 [&] { return device_.clipboardChanges() != changes; })) {
            return;
        }
    }
}

PasteFetch Guard::waitForFetch() {
    if (takenOver_) {
        return PasteFetch::Unseen;
    }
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
    // A manager late to read the conversion offers it again as its own
    // after its fetch, which was then no paste.
    if (conversion_->cancelled() && (takenOver_ = takenOverByManager())) {
        managerSeen_ = true;
        return PasteFetch::Unseen;
    }
    if (!fetched()) {
        return PasteFetch::NotFetched;
    }
    // A program may ask for more than one type; the old clipboard goes back
    // once its requests have stopped, and a late manager has had the quiet
    // time to offer the conversion again.
    const auto quiet = [&] {
        return conversion_->cancelled() ||
               (!conversion_->transferring() &&
                Clock::now() - conversion_->lastRequest() >= times_.quiet);
    };
    while (!quiet() && !connection_.broken()) {
        connection_.waitFor(conversion_->lastRequest() + times_.quiet, quiet);
    }
    if (conversion_->cancelled() && (takenOver_ = takenOverByManager())) {
        managerSeen_ = true;
        return PasteFetch::Unseen;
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
// A manager that read the conversion may offer it again after that, as
// its own: the old clipboard then goes back again.
void Guard::restore() {
    const auto putBack = [&] {
        if (saved_.contents.owned) {
            restored_ = std::make_unique<ClipboardSource>(connection_, saved_.contents);
            device_.setClipboard(restored_->get());
        } else {
            device_.setClipboard(nullptr);
        }
        connection_.roundtrip();
    };
    putBack();
    conversion_.reset();
    const auto savedText = textOf(saved_.contents);
    for (int again = 0; managerSeen_ && again < kRestoresAfterManager; ++again) {
        awaitQuietClipboard();
        const auto text = readClipboardText(connection_, device_, std::chrono::milliseconds(1000));
        if (!text || *text != converted_ || savedText == converted_) {
            return;
        }
        putBack();
    }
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

void Guard::leave() {
    lock_.release();
    _exit(0);
}

} // namespace

std::optional<ClipboardGuard> startClipboardGuard(WaylandConnection& connection,
                                                  const SavedSelection& saved, FixLock& lock,
                                                  const GuardTimes& times, std::string& error) {
    return GuardClient::start(
        connection.descriptor(),
        [&](MessageChannel& channel) {
            // A reader that goes before the end of a transfer must not kill us.
            std::signal(SIGPIPE, SIG_IGN);
            WaylandConnection own;
            if (own.connected() && own.missingProtocols().empty()) {
                Guard guard(own, channel, saved, lock, times);
                runGuard(guard, channel);
            }
        },
        error);
}

} // namespace sorviken::desktop::wayland
