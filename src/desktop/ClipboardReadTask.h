#pragma once

// One read of the clipboard's text on a thread of its own, so that the
// event loop (the hotkey, the tray, the single-instance socket) goes on
// while the clipboard's owner takes its time. The outcome is handed to the
// thread that started the read, through its event loop.

#include "ClipboardRead.h"

#include <QObject>

#include <thread>

namespace sorviken::desktop {

class ClipboardReadTask : public QObject {
public:
    // Starts `reader` at once; `done` runs later, in this object's thread,
    // unless the task is destroyed first.
    ClipboardReadTask(ClipboardReader reader, std::chrono::milliseconds limit,
                      std::function<void(ClipboardRead)> done);
    // Stops a read that still runs and waits for its thread; `done` does
    // not run then.
    ~ClipboardReadTask() override;
    ClipboardReadTask(const ClipboardReadTask&) = delete;
    ClipboardReadTask& operator=(const ClipboardReadTask&) = delete;

private:
    std::function<void(ClipboardRead)> done_;
    // A byte written here wakes the read's wait: the read end is the
    // reader's wake descriptor. -1 where no pipe could be made.
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::thread thread_;
};

} // namespace sorviken::desktop
