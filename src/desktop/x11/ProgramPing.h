#pragma once

// Asks a program whether it has handled the events sent to it so far: the
// window manager's ping (_NET_WM_PING), which a program answers from its
// event loop, after the events that came before it. A program that has not
// answered since our keys is still busy with them, e.g. copying a large
// selection; one that has answered is done with them.

#include "XConnection.h"

namespace sorviken::desktop::x11 {

class ProgramPing : public EventHandler {
public:
    // `window`: the program's top-level window, which lists the protocols
    // it speaks.
    ProgramPing(XConnection& connection, xcb_window_t window);
    ~ProgramPing() override;
    ProgramPing(const ProgramPing&) = delete;
    ProgramPing& operator=(const ProgramPing&) = delete;

    // Whether the program answers pings at all.
    bool supported() const { return supported_; }

    // Sends a ping; answered() turns true when the program answers it.
    void send();
    bool answered() const { return answered_; }
    Clock::time_point answeredAt() const { return answeredAt_; }

    bool handleEvent(const xcb_generic_event_t& event) override;

private:
    XConnection& connection_;
    xcb_window_t window_;
    xcb_atom_t protocols_, ping_;
    bool supported_ = false;
    bool answered_ = false;
    Clock::time_point answeredAt_{};
    xcb_timestamp_t sentWith_ = 0;
};

} // namespace sorviken::desktop::x11
