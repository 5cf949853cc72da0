#pragma once

// The program without its window: a global hotkey that fixes the selection,
// and, where the desktop has a tray, an icon with the same actions.

#include "DesktopCommandLine.h"

#include <functional>

namespace sorviken::desktop {

// Runs until "Выход" or the session ends; needs the QApplication. `openWindow`
// shows the program's window (creating it the first time).
int runInBackground(const DesktopRequest& request, const std::function<void()>& openWindow);

} // namespace sorviken::desktop
