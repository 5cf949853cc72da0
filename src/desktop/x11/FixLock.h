#pragma once

// One fix of the selection at a time on a display: two at once would each
// set the clipboard aside while the other has changed it, and paste each
// other's text. The lock is a selection of our own, which the X server
// gives to one window at a time and takes back when that window's program
// ends, however it ends.

#include "XConnection.h"

namespace sorviken::desktop::x11 {

class FixLock {
public:
    explicit FixLock(XConnection& connection);

    // Takes the lock for our window, waiting while another fix holds it, at
    // most until the deadline; false when it is still held then.
    bool take(Clock::time_point deadline);

    // Takes the lock over from the window that holds it now, for a process
    // that finishes the fix on its own connection.
    void takeOver();

    // Gives the lock up, if our window still holds it.
    void release();

private:
    bool tryTake();

    XConnection& connection_;
    xcb_atom_t selection_;
};

} // namespace sorviken::desktop::x11
