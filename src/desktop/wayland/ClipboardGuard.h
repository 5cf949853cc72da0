#pragma once

// The user's clipboard, held by a process of its own while a fix runs. The
// fix sets the clipboard aside and starts the guard before it sends any
// key; from then on the guard, not the fix, offers the conversion to be
// pasted and puts the old clipboard back. Should the fix end halfway, by a
// signal or SIGKILL, the guard notices the end of their channel and
// finishes alone: it lets the focused program fetch a paste that was
// already asked for, then puts the clipboard back. The guard shares the fix
// lock until the clipboard is back, and keeps the clipboard alive
// afterwards (ClipboardKeeper). A clipboard manager that offers the
// conversion again as its own takes it over: the program's fetch is then
// out of sight (PasteFetch::Unseen), and the guard holds on until the fix,
// having read the paste back, asks for the old clipboard; a manager's
// late copy of the conversion over the restored clipboard is undone.

#include "FixLock.h"
#include "GuardClient.h"
#include "OfferReader.h"
#include "WaylandConnection.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace sorviken::desktop::wayland {

struct GuardTimes {
    // How long the focused program may take to fetch the paste before the
    // user is told, and how long it is then still offered before the old
    // clipboard goes back regardless.
    std::chrono::milliseconds paste{3000};
    std::chrono::milliseconds pasteGrace{30000};
    // After a fetch, how long no further request must come before the old
    // clipboard goes back; also how long the requests that come at once
    // when the conversion is offered (clipboard history tools) must have
    // stopped before the paste key goes out.
    std::chrono::milliseconds quiet{150};
    // After a copy key that copied nothing in time, how long a late copy
    // is still undone.
    std::chrono::milliseconds lateCopy{1500};
};

using ClipboardGuard = GuardClient;

// Starts the guard, holding `saved` and sharing `lock`. None, with `error`
// set, when it cannot start: nothing is touched then. Its answer to serve()
// comes once the clients that fetch every new clipboard at once have done
// so; undoLateCopy() puts the old clipboard back if it changes within the
// late-copy time.
std::optional<ClipboardGuard> startClipboardGuard(WaylandConnection& connection,
                                                  const SavedSelection& saved, FixLock& lock,
                                                  const GuardTimes& times, std::string& error);

} // namespace sorviken::desktop::wayland
