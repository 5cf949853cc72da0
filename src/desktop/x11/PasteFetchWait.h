#pragma once

// Waiting for the focused program to fetch the paste we serve, which the
// fix's guard and the GNOME extension's clipboard keeper both do: what
// counts as the paste's fetch is theirs to say.

#include "SelectionOwner.h"
#include "XConnection.h"

#include <chrono>
#include <functional>

namespace sorviken::desktop::x11 {

struct PasteFetchTimes {
    // How long the program may take before `late` is called, and how long
    // it is then still served.
    std::chrono::milliseconds paste;
    std::chrono::milliseconds pasteGrace;
    // After the fetch, how long no further request must come: a program
    // may ask for more than one format.
    std::chrono::milliseconds quiet;
};

// True once `fetched()` holds and the requests have been quiet since
// `lastRequest()`; false where the grace time ran out, `clipboard` was
// lost or the connection broke first.
bool waitForPasteFetch(XConnection& x, const SelectionOwner& clipboard,
                       const PasteFetchTimes& times, const std::function<bool()>& fetched,
                       const std::function<Clock::time_point()>& lastRequest,
                       const std::function<void()>& late);

} // namespace sorviken::desktop::x11
