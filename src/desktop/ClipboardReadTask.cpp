#include "ClipboardReadTask.h"

#include <QMetaObject>

#include <fcntl.h>
#include <unistd.h>

namespace sorviken::desktop {

ClipboardReadTask::ClipboardReadTask(ClipboardReader reader, std::chrono::milliseconds limit,
                                     std::function<void(ClipboardRead)> done)
    : done_(std::move(done)) {
    int wake[2];
    // Without the pipe a read cannot be stopped early, only waited for,
    // which its limit keeps short.
    if (pipe2(wake, O_CLOEXEC) == 0) {
        wakeRead_ = wake[0];
        wakeWrite_ = wake[1];
    }
    thread_ = std::thread([this, reader = std::move(reader), limit] {
        ClipboardRead read = reader(limit, wakeRead_);
        // Queued to this object: once it is destroyed, the call is dropped.
        QMetaObject::invokeMethod(
            this, [this, read = std::move(read)]() mutable { done_(std::move(read)); },
            Qt::QueuedConnection);
    });
}

ClipboardReadTask::~ClipboardReadTask() {
    if (wakeWrite_ >= 0) {
        const char stop = 0;
        if (write(wakeWrite_, &stop, 1) != 1) {
            // The pipe is fresh and nobody else writes it; the read then
            // merely runs to its limit.
        }
    }
    thread_.join();
    for (const int descriptor : {wakeRead_, wakeWrite_}) {
        if (descriptor >= 0) {
            close(descriptor);
        }
    }
}

} // namespace sorviken::desktop
