#pragma once

// One fix of the selection at a time on a compositor: two at once would
// each set the clipboard aside while the other has changed it, and paste
// each other's text. The lock is an flock on a file in the user's private
// runtime folder, named after the Wayland display; the kernel lets it go
// when the last process holding it ends, however it ends. A guard process
// forked while the lock is held shares it, and keeps it after the fix has
// let its own descriptor go.

#include "WaylandConnection.h"

#include <string>

namespace sorviken::desktop::wayland {

class FixLock {
public:
    FixLock() = default;
    ~FixLock() { release(); }
    FixLock(const FixLock&) = delete;
    FixLock& operator=(const FixLock&) = delete;

    // Takes the lock, waiting while another fix holds it, at most until the
    // deadline. False when it is still held then, or the file cannot be
    // made; error() says which.
    bool take(Clock::time_point deadline);
    const std::string& error() const { return error_; }

    // Closes this process's descriptor; the lock is free once no other
    // process shares it.
    void release();

private:
    int descriptor_ = -1;
    std::string error_;
};

} // namespace sorviken::desktop::wayland
