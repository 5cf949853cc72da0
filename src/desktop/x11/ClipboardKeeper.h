#pragma once

// Keeps selections we own alive after the fix is over. On X11 the contents
// of a selection live in its owner, so they die with it. A running
// clipboard manager is asked to take the clipboard over (SAVE_TARGETS);
// what no manager takes is served by a process of ours until another
// program takes it, as xclip does, and that process ends at once then.

#include "SelectionOwner.h"
#include "XConnection.h"

#include <vector>

namespace sorviken::desktop::x11 {

// True when a clipboard manager runs and has saved what `owner` serves.
bool handToClipboardManager(XConnection& connection, SelectionOwner& owner);

// Serves the selections until other programs have taken them all, or the
// server goes; then ends the process.
[[noreturn]] void serveUntilReplaced(XConnection& connection,
                                     const std::vector<SelectionOwner*>& owners);

enum class KeptBy {
    Nobody,        // there was nothing to keep
    Handed,        // a clipboard manager has all there was to keep
    DetachedChild, // this process is the parent; a child serves the rest
};

// Hands the CLIPBOARD among `owners` to a manager, and forks a child that
// serves whatever is left. Call last: the child shares the connection and
// never returns, and the parent must not use the connection afterwards.
KeptBy keepSelectionsAlive(XConnection& connection, const std::vector<SelectionOwner*>& owners);

} // namespace sorviken::desktop::x11
