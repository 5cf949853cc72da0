/*
 * Keeps clipboard sources on offer until each has been cancelled or the connection breaks, either
 * in the calling process or in a forked child that outlives it.
 */
#include "ClipboardKeeper.h"
#include "DetachedProcess.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace sorviken::desktop::wayland {

namespace {

bool anyServing(const std::vector<const ClipboardSource*>& sources) {
    return std::ranges::any_of(sources,
                               [](const ClipboardSource* source) { return !source->cancelled(); });
}

} // namespace

void serveUntilReplaced(WaylandConnection& connection,
                        const std::vector<const ClipboardSource*>& sources) {
    // The hour is no limit on serving: when it runs out, the loop simply waits again.
    while (anyServing(sources) && !connection.broken()) {
        connection.waitFor(Clock::now() + std::chrono::hours(1),
                           [&] { return !anyServing(sources); });
    }
    // _exit does not flush stdio buffers, so pending output is written here first.
    std::fflush(nullptr);
    _exit(0);
}

KeptBy keepSourcesAlive(WaylandConnection& connection,
                        const std::vector<const ClipboardSource*>& sources) {
    if (!anyServing(sources) || connection.broken()) {
        return KeptBy::Nobody;
    }
    // Emptied before the fork; otherwise parent and child would each hold, and later write, the
    // same buffered output.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child != 0) {
        // On failure to fork the contents die with us: nothing better is left.
        return child > 0 ? KeptBy::DetachedChild : KeptBy::Nobody;
    }
    detachFromCaller();
    // Ends the child with _exit, so control never comes back to the caller's code in the child.
    serveUntilReplaced(connection, sources);
}

} // namespace sorviken::desktop::wayland
