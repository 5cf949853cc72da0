#pragma once

// The program's entry hands the desktop options over here.

#include "Background.h"
#include "DesktopCommandLine.h"

namespace sorviken::desktop {

// For the requests that need no window toolkit: a refused command line and
// --fix-selection. Returns the exit status.
int runWithoutWindow(const DesktopRequest& request);

} // namespace sorviken::desktop
