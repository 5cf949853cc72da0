#pragma once

// The clipboard's text read over a connection of our own, with one deadline
// for the whole read: the reader for the tray's clipboard action on X11.

#include "ClipboardRead.h"

namespace sorviken::desktop::x11 {

// A ClipboardReader: blocks its caller's thread only, up to `limit`.
ClipboardRead readClipboardText(std::chrono::milliseconds limit, int wakeDescriptor);

} // namespace sorviken::desktop::x11
