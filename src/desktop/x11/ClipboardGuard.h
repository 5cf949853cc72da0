#pragma once

// The user's clipboard, held by a process of its own while a fix runs. The
// fix sets the clipboard aside and starts the guard before it sends any
// key; from then on the guard, not the fix, serves the conversion to be
// pasted and puts the old clipboard back. Should the fix end halfway, by a
// signal or SIGKILL, the guard notices the end of their channel and
// finishes alone: it lets the focused program fetch a paste that was
// already asked for, then puts the clipboard back. The guard also holds the
// fix lock until the clipboard is back, and keeps the clipboard alive
// afterwards (ClipboardKeeper).

#include "GuardClient.h"
#include "SelectionReader.h"
#include "XConnection.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace sorviken::desktop::x11 {

struct GuardTimes {
    // How long the focused program may take to fetch the paste before the
    // user is told, and how long it is then still served before the old
    // clipboard goes back regardless.
    std::chrono::milliseconds paste{3000};
    std::chrono::milliseconds pasteGrace{30000};
    // After the paste's fetch, how long no further request must come
    // before the old clipboard goes back.
    std::chrono::milliseconds quiet{150};
};

using ClipboardGuard = GuardClient;

// Starts the guard, holding `saved`, for the program `focusedProgram`
// (XConnection::programOf); it takes the fix lock over from `x`'s window.
// None, with `error` set, when it cannot start: nothing is touched then.
std::optional<ClipboardGuard> startClipboardGuard(XConnection& x, const SavedSelection& saved,
                                                  ProgramId focusedProgram, const GuardTimes& times,
                                                  std::string& error);

} // namespace sorviken::desktop::x11
