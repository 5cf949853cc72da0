#pragma once

// Keeps a selection we own alive after the command returns. On X11 the
// contents of a selection live in its owner, so they die with it. A running
// clipboard manager is asked to take them over (SAVE_TARGETS); without one,
// a detached child process goes on serving them until another program
// takes the selection, as xclip does.

#include "SelectionOwner.h"
#include "XConnection.h"

namespace sorviken::desktop::x11 {

enum class KeptBy {
    Nobody,           // there was nothing to keep
    ClipboardManager, // the manager has saved the contents
    DetachedChild,    // this process is the parent; the child serves
};

// Call last: in the child the function serves and never returns, and the
// parent must not use the connection afterwards.
KeptBy keepSelectionAlive(XConnection& connection, SelectionOwner& owner);

} // namespace sorviken::desktop::x11
