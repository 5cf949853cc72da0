#include "DesktopMain.h"

#include "x11/FixSelection.h"

#include <cstdio>

namespace sorviken::desktop {

int runWithoutWindow(const DesktopRequest& request) {
    if (request.action == DesktopRequest::Action::FixSelection) {
        return x11::fixSelection(request.direction);
    }
    std::fprintf(stderr, "sorviken: %s\n%s", request.error.c_str(), desktopUsage().c_str());
    return 2;
}

} // namespace sorviken::desktop
