#pragma once

// Converts the text selected in the focused program, in place: the text is
// copied (Ctrl+C, or the program's own copy key, sent through XTest),
// converted, and pasted back (Ctrl+V, or its own paste key), and the
// clipboard that was there before is put back, every format of it. A
// terminal gets no Ctrl+C: its PRIMARY selection is converted and the
// result left on the clipboard and in PRIMARY.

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
    // How long another fix on the display is waited for.
    std::chrono::milliseconds otherFix{10000};
    // How long keys still held from a shortcut are waited for.
    std::chrono::milliseconds keysHeld{3000};
    // How long the clipboard's owner may take for each of its formats.
    std::chrono::milliseconds perTarget{3000};
    // How long a program may take to answer the copy key; while it has not
    // answered a ping sent after the key, it is busy, perhaps copying a
    // large selection, and is waited for up to `copyWhileBusy`. After its
    // answer, `copySettle` more for the copy itself.
    std::chrono::milliseconds copy{1500};
    std::chrono::milliseconds copyWhileBusy{20000};
    std::chrono::milliseconds copySettle{500};
    // How long a program may take to fetch the paste before the user is
    // told, and how long it is served in all before the old clipboard goes
    // back regardless.
    std::chrono::milliseconds paste{3000};
    std::chrono::milliseconds pasteGrace{30000};
    // After the paste's fetch, how long no further request must come
    // before the old clipboard goes back.
    std::chrono::milliseconds quiet{150};
};

// Runs the whole fix, tells the user what came of it on standard error and
// returns the exit status: 0 when the text was converted, 1 otherwise. When
// a child process stays behind to serve a terminal's conversion, it shares
// this process's X connection, which closing would cut: this process then
// ends at once, with _exit, instead of returning.
int fixSelection(Direction direction, const FixTimeouts& timeouts = {});

} // namespace sorviken::desktop::x11
