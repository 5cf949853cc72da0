#pragma once

// Converts the text selected in the focused program, in place: the text is
// copied (Ctrl+C, sent through XTest), converted, and pasted back (Ctrl+V),
// and the clipboard that was there before is put back, every format of it.
// A terminal gets no Ctrl+C: its PRIMARY selection is converted and the
// result left on the clipboard.

#include "Direction.h"

#include <chrono>
#include <string>

namespace sorviken::desktop::x11 {

enum class FixOutcome {
    Replaced,        // the selection was replaced by its conversion
    LeftOnClipboard, // a terminal: the conversion is on the clipboard
    NothingSelected, // nothing changed
    Failed,          // nothing changed; see message
};

struct FixResult {
    FixOutcome outcome = FixOutcome::Failed;
    std::string message; // what to tell the user, if anything
};

struct FixTimeouts {
    // How long a program may take to answer Ctrl+C, and to fetch a paste.
    std::chrono::milliseconds copy{1500};
    std::chrono::milliseconds paste{3000};
    // After the paste's fetch, how long no further request must come
    // before the old clipboard goes back.
    std::chrono::milliseconds quiet{150};
    // How long keys still held from a shortcut are waited for.
    std::chrono::milliseconds keysHeld{3000};
};

// Runs the whole fix, tells the user what came of it on standard error and
// returns the exit status: 0 when the text was converted, 1 otherwise. When
// a child process stays behind to serve the clipboard, it shares this
// process's X connection, which closing would cut: this process then ends
// at once, with _exit, instead of returning.
int fixSelection(Direction direction, const FixTimeouts& timeouts = {});

} // namespace sorviken::desktop::x11
