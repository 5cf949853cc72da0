#pragma once

// The fix's side of its clipboard guard, whatever the window system: the
// guard is a process of its own that holds the user's clipboard from
// before the first key to after the paste, and finishes alone should the
// fix end halfway (see each window system's ClipboardGuard.h). Here: the
// messages between the two, starting the guard, and asking it.

#include "MessageChannel.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace sorviken::desktop {

// What the fix tells the guard, and what the guard answers.
enum GuardMessage : std::uint8_t {
    kServe = 1,    // the body is the text to serve
    kPasteSent,    // the paste key went out
    kRestore,      // put the old clipboard back now
    kLeave,        // the clipboard was never changed: end
    kUndoLateCopy, // nothing was copied: undo a copy that comes late
    kReady = 10,   // the guard holds the lock and the saved clipboard
    kOwned,        // the guard serves the text on the clipboard
    kNotOwned,     // the window system did not give it the clipboard
    kPasteLate,    // the paste time is over, and the paste was not fetched
    kPasted,       // the paste was fetched
    kNotPasted,    // it was not, within the grace time
    kRestored,     // the old clipboard is back, or was never changed
    kPasteUnseen,  // another client serves the text in the guard's stead:
                   // no fetch can be seen, and the fix asks for kRestore
};

// Unseen: a clipboard manager took the text over and serves it itself, so
// whether the program has fetched it cannot be seen; the text stays on
// offer until the fix asks for the old clipboard back.
enum class PasteFetch { Fetched, NotFetched, Unseen };

class GuardClient {
public:
    // Forks the guard. The child closes `closeInChild` (the fix's own
    // connection to the window system, which the guard must not keep open),
    // leaves the caller's session and pipes, and runs `runGuard` with its
    // end of the channel, which never returns. None, with `error` set, when
    // the guard could not start or did not say it is ready: nothing is
    // touched then.
    static std::optional<GuardClient> start(int closeInChild,
                                            const std::function<void(MessageChannel&)>& runGuard,
                                            std::string& error);

    // The guard takes the clipboard to serve `text`; false when it could not.
    bool serve(const std::string& text);
    // Tells the guard that the paste key went out, and waits until the
    // focused program has fetched the paste, or the grace time is over.
    // `late` is called once the paste time has passed without a fetch.
    // Unseen: the guard holds on until restore().
    PasteFetch waitForPaste(const std::function<void()>& late);
    // Puts the old clipboard back and waits until it is back.
    void restore();
    // Ends the guard without touching the clipboard: it was never changed.
    void leave();
    // Nothing was copied in time: the guard ends without touching the
    // clipboard unless a late copy changes it, which it then undoes; the
    // fix need not wait for that.
    void undoLateCopy();

private:
    explicit GuardClient(MessageChannel channel) : channel_(std::move(channel)) {}
    void awaitEnd();

    MessageChannel channel_;
};

} // namespace sorviken::desktop
