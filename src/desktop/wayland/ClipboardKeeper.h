#pragma once

// Keeps selections we offer alive after the fix is over. On Wayland the
// contents of a selection live in the client that offers it, so they die
// with it: a process of ours serves them until another client sets the
// selection (data control's cancelled), as wl-copy does, and ends then.

#include "ClipboardSource.h"
#include "WaylandConnection.h"

#include <vector>

namespace sorviken::desktop::wayland {

// Serves the sources until other clients have replaced them all, or the
// compositor goes; then ends the process.
[[noreturn]] void serveUntilReplaced(WaylandConnection& connection,
                                     const std::vector<const ClipboardSource*>& sources);

enum class KeptBy {
    Nobody,        // there was nothing to keep
    DetachedChild, // this process is the parent; a child serves the sources
};

// Forks a detached child that serves the sources still in use. Call last:
// the child shares the connection and never returns, and the parent must
// not use the connection afterwards, only end.
KeptBy keepSourcesAlive(WaylandConnection& connection,
                        const std::vector<const ClipboardSource*>& sources);

} // namespace sorviken::desktop::wayland
