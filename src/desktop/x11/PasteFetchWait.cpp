/*
 * Waits in two stages, first for the paste to be fetched and then for requests to fall quiet,
 * giving up early if the selection or the connection is lost.
 */
#include "PasteFetchWait.h"

#include <algorithm>

namespace sorviken::desktop::x11 {

bool waitForPasteFetch(XConnection& x, const SelectionOwner& clipboard,
                       const PasteFetchTimes& times, const std::function<bool()>& fetched,
                       const std::function<Clock::time_point()>& lastRequest,
                       const std::function<void()>& late) {
    const auto start = Clock::now();
    const auto lateAt = start + times.paste;
    // Both limits count from the start: with 500 ms for the paste and 2000 ms of grace, late()
    // comes at 500 and the end at 2000.
    const auto giveUp = start + std::max(times.paste, times.pasteGrace);
    bool toldLate = false;
    while (!fetched() && clipboard.owning() && Clock::now() < giveUp && !x.broken()) {
        if (!toldLate && Clock::now() >= lateAt) {
            late();
            toldLate = true;
        }
        x.waitFor(toldLate ? giveUp : lateAt,
                  [&](const xcb_generic_event_t&) { return fetched() || !clipboard.owning(); });
    }
    if (!fetched()) {
        return false;
    }
    while (Clock::now() - lastRequest() < times.quiet && clipboard.owning() && !x.broken()) {
        // lastRequest() is asked again each round, since a request served meanwhile extends the
        // quiet time.
        x.waitFor(lastRequest() + times.quiet, nullptr);
    }
    return true;
}

} // namespace sorviken::desktop::x11
