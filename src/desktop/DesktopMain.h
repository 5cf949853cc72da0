#pragma once

// The program's entry hands the command line over here.

#include "Background.h"
#include "DesktopCommandLine.h"

namespace sorviken::desktop {

// Whether the request needs the window toolkit: the window, --background
// and --settings.
bool needsWindowToolkit(const DesktopRequest& request);

// For the requests that need no window toolkit: --help, --version, a
// refused command line, --fix-selection, --pause and --resume. Returns the exit status.
int runWithoutWindow(const DesktopRequest& request);

// Before the window toolkit starts: false, once the reason is told, when it
// would find no display to open.
bool graphicalSessionAnswers(const DesktopRequest& request);

} // namespace sorviken::desktop
