#pragma once

// The guard's side of its talk with the fix, whatever the window system:
// what each message asks for, and what the guard does alone once the fix
// has gone halfway. Each window system's guard (ClipboardGuard.cpp in x11/
// and wayland/) says how it holds, serves and restores the clipboard.

#include "GuardClient.h"
#include "MessageChannel.h"

#include <optional>
#include <string>

namespace sorviken::desktop {

class GuardSide {
public:
    virtual ~GuardSide() = default;

    // The next message from the fix, serving the clipboard meanwhile; none
    // once the fix has gone.
    virtual std::optional<Message> nextMessage() = 0;
    // Takes the clipboard to serve `text`; false when it could not.
    virtual bool serve(const std::string& text) = 0;
    // Whether the text served can still be fetched from us.
    virtual bool serving() const = 0;
    // Waits until the focused program has fetched the paste, or the grace
    // time is over; tells the fix (kPasteLate) once the paste time is.
    virtual PasteFetch waitForFetch() = 0;
    // Puts the old clipboard back.
    virtual void restore() = 0;
    // Nothing was copied in time: a copy that comes late is undone.
    virtual void undoLateCopy() = 0;
    // Gives the lock up, tells the fix the clipboard is back (kRestored),
    // ends the channel and keeps the clipboard alive, then ends the process.
    [[noreturn]] virtual void finish() = 0;
    // Ends the process without having touched the clipboard.
    [[noreturn]] virtual void leave() = 0;
};

// Says it is ready, then does what the fix asks until the guard's work is
// done; never returns.
[[noreturn]] void runGuard(GuardSide& side, MessageChannel& channel);

} // namespace sorviken::desktop
