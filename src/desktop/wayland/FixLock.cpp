#include "FixLock.h"

#include "RuntimeDirectory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace sorviken::desktop::wayland {

namespace {

// flock has no timed wait: a held lock is tried again this often.
constexpr auto kRetry = std::chrono::milliseconds(20);

std::string displayName() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    std::string name = display != nullptr && *display != '\0' ? display : "wayland-0";
    // A display may be given as a path; its name in the folder is flat.
    std::ranges::replace(name, '/', '_');
    return name;
}

} // namespace

bool FixLock::take(Clock::time_point deadline) {
    release();
    const RuntimeDirectory folder = privateRuntimeDirectory(processEnvironment);
    if (!folder.error.empty()) {
        error_ = folder.error;
        return false;
    }
    const auto path = folder.path / ("fix-selection-" + displayName() + ".lock");
    descriptor_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor_ < 0) {
        error_ = "cannot open " + path.string();
        return false;
    }
    while (flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
        if (Clock::now() >= deadline) {
            release();
            error_ = "another fix of the selection is still running on this display";
            return false;
        }
        std::this_thread::sleep_for(kRetry);
    }
    return true;
}

void FixLock::release() {
    if (descriptor_ >= 0) {
        close(descriptor_);
        descriptor_ = -1;
    }
}

} // namespace sorviken::desktop::wayland
