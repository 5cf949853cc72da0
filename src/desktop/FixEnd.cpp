/*
 * Tells the user and the background program what happened before keepAlive runs.
 */
#include "FixEnd.h"

#include "Messages.h"

#include <unistd.h>

#include <cstdio>

namespace sorviken::desktop {

int endFix(const FixRequest& request, const FixResult& result,
           const std::optional<RememberedFix>& done, const std::function<bool()>& keepAlive) {
    if (!result.message.empty()) {
        say(result.message);
    }
    if (request.reportDone && done) {
        reportDoneFix(*done);
    }
    const int status = exitStatusOf(result.outcome);
    if (keepAlive()) {
        // _exit does not flush stdio buffers, so anything still held in them must be written
        // first.
        std::fflush(nullptr);
        _exit(status);
    }
    return status;
}

} // namespace sorviken::desktop
