#include "FixEnd.h"

#include "LayoutSwitch.h"
#include "Messages.h"

#include <unistd.h>

#include <cstdio>

namespace sorviken::desktop {

int endFix(const FixRequest& request, const FixResult& result,
           const std::optional<RememberedFix>& done, const std::function<bool()>& keepAlive) {
    if (!result.message.empty()) {
        say(result.message);
    }
    std::optional<RememberedFix> fixed = done;
    // Before the clipboard is left to a child of its own: the keys of the
    // fix are all sent by now, so the switch changes none of them.
    if (fixed && request.layouts && exitStatusOf(result.outcome) == 0) {
        switchLayoutAfterFix(*request.layouts, request.previous, *fixed);
    }
    if (request.reportDone && fixed) {
        reportDoneFix(*fixed);
    }
    const int status = exitStatusOf(result.outcome);
    if (keepAlive()) {
        std::fflush(nullptr);
        _exit(status);
    }
    return status;
}

} // namespace sorviken::desktop
