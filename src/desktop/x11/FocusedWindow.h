#pragma once

// The top-level window that has the keyboard focus, and its WM_CLASS.

#include "XConnection.h"

#include <optional>
#include <string>

namespace sorviken::desktop::x11 {

struct FocusedWindow {
    xcb_window_t window = XCB_NONE;
    std::string instanceName; // first string of WM_CLASS
    std::string className;    // second string of WM_CLASS
};

// None when no program's window has the focus (the focus is on the root
// or nowhere).
std::optional<FocusedWindow> findFocusedWindow(XConnection& connection);

} // namespace sorviken::desktop::x11
