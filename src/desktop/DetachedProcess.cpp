#include "DetachedProcess.h"

#include <fcntl.h>
#include <unistd.h>

namespace sorviken::desktop {

void detachFromCaller() {
    setsid();
    if (const int null = open("/dev/null", O_RDWR); null >= 0) {
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        if (null > STDERR_FILENO) {
            close(null);
        }
    }
    if (chdir("/") != 0) {
        // The directory matters only for unmounting; go on.
    }
}

} // namespace sorviken::desktop
