#pragma once

// Converts the text selected in the focused program, in place: the text is
// copied (Ctrl+C, or the program's own copy key, sent through XTest),
// converted, and pasted back (Ctrl+V, or its own paste key), and the
// clipboard that was there before is put back, every format of it. A
// terminal gets no Ctrl+C: its PRIMARY selection is converted and the
// result left on the clipboard and in PRIMARY.

#include "FixConversion.h"
#include "SelectionFix.h"

namespace sorviken::desktop::x11 {

using desktop::FixOutcome;
using desktop::FixResult;
using desktop::FixTimeouts;

// Runs the whole fix, tells the user what came of it on standard error and
// returns the exit status: 0 when the text was converted, 1 otherwise. When
// a child process stays behind to serve a terminal's conversion, it shares
// this process's X connection, which closing would cut: this process then
// ends at once, with _exit, instead of returning.
int fixSelection(const FixRequest& request, const FixTimeouts& timeouts = {});

} // namespace sorviken::desktop::x11
