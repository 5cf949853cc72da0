#pragma once

// Serves a selection that we own, as toolkits do: TARGETS, TIMESTAMP and the
// offered formats, each answer after its delay, and data too large for one
// request in increments (INCR), several transfers at once.

#include "Xcb.h"

#include <memory>
#include <vector>

namespace fakes {

struct Offer {
    xcb_atom_t target = XCB_ATOM_NONE;
    xcb_atom_t type = XCB_ATOM_NONE; // the type the data is written with
    std::string bytes;
    Milliseconds delay{0}; // how long this format takes to answer
};

class SelectionServer {
public:
    SelectionServer(Connection& x, xcb_window_t window, xcb_atom_t selection);

    // Takes the selection at `time` with these formats; false when the
    // server did not give it to us.
    bool own(std::vector<Offer> offers, xcb_timestamp_t time);
    bool owning() const { return owning_; }

    // Every answer, TARGETS included, waits this long first (a busy program).
    void setServeDelay(Milliseconds delay) { serveDelay_ = delay; }

    enum class Handled { NotOurs, Served, Lost };
    // Answers a request, sends the next increment of a transfer, or notes
    // that another program took the selection.
    Handled handle(const xcb_generic_event_t& event);

private:
    struct Transfer {
        xcb_window_t requestor;
        xcb_atom_t property;
        xcb_atom_t type;
        std::shared_ptr<const std::string> bytes;
        std::size_t sent;
    };

    void answer(const xcb_selection_request_event_t& request);
    bool write(xcb_window_t requestor, xcb_atom_t property, const Offer& offer);
    void sendNextIncrement(Transfer& transfer);

    Connection& x_;
    xcb_window_t window_;
    xcb_atom_t selection_;
    bool owning_ = false;
    xcb_timestamp_t ownedSince_ = XCB_CURRENT_TIME;
    std::vector<Offer> offers_;
    Milliseconds serveDelay_{0};
    std::vector<Transfer> transfers_;
};

} // namespace fakes
