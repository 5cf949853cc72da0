#pragma once

// Converts the text selected in the focused program of a Wayland session,
// in place, on compositors that offer the wlroots protocols: the clipboard
// is read and set through data control (zwlr_data_control_manager_v1), the
// program's copy and paste keys go out through a virtual keyboard
// (zwp_virtual_keyboard_manager_v1), and the focused program is known by
// its app id from the foreign toplevel list
// (zwlr_foreign_toplevel_manager_v1). The flow, the outcomes and the
// messages are those of the X11 fix; a terminal gets no Ctrl+C, and its
// primary selection is converted and left on the clipboard and as the
// primary selection.

#include "FixConversion.h"
#include "SelectionFix.h"

namespace sorviken::desktop::wayland {

using desktop::FixOutcome;
using desktop::FixResult;
using desktop::FixTimeouts;

// Runs the whole fix, tells the user what came of it on standard error and
// returns the exit status: 0 when the text was converted, 1 otherwise,
// also when the compositor lacks one of the protocols (named in the
// message). When a child process stays behind to serve a terminal's
// conversion, it shares this process's connection: this process then ends
// at once, with _exit, instead of returning.
int fixSelection(const FixRequest& request, const FixTimeouts& timeouts = {});

} // namespace sorviken::desktop::wayland
