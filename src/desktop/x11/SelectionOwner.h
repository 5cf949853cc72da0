#pragma once

// Owns a selection and serves its contents to every program that asks, as
// an owner must (ICCCM): TARGETS, TIMESTAMP, MULTIPLE and each target's
// data, large data in increments (INCR). Serving happens while the
// connection waits for anything, through the connection's event handlers.

#include "SelectionContents.h"
#include "SelectionReader.h"
#include "XConnection.h"

#include <list>

namespace sorviken::desktop::x11 {

class SelectionOwner : public EventHandler {
public:
    SelectionOwner(XConnection& connection, xcb_atom_t selection);
    ~SelectionOwner() override;
    SelectionOwner(const SelectionOwner&) = delete;
    SelectionOwner& operator=(const SelectionOwner&) = delete;

    // Takes the selection to serve `contents`; a contents without an owner
    // gives the selection up instead, so it is empty as it was. False when
    // the server did not give it to us.
    bool own(SelectionContents contents, xcb_timestamp_t time);

    // Whether another program has taken the selection since.
    bool lost() const { return lost_; }
    bool owning() const { return owning_ && !lost_; }
    // How many requests for data (not for the target list) were answered
    // in full, and when the last request of any kind came.
    int dataServed() const { return dataServed_; }
    Clock::time_point lastRequest() const { return lastRequest_; }
    // Increments still being sent.
    bool transferring() const { return !transfers_.empty(); }

    bool handleEvent(const xcb_generic_event_t& event) override;

private:
    struct Transfer {
        xcb_window_t requestor;
        xcb_atom_t property;
        const SelectionData* data;
        std::size_t sent;
    };

    void answer(const xcb_selection_request_event_t& request);
    bool convert(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property);
    bool convertMultiple(xcb_window_t requestor, xcb_atom_t property);
    void sendNextIncrement(Transfer& transfer);

    XConnection& connection_;
    SelectionReader names_;
    xcb_atom_t selection_;
    SelectionContents contents_;
    xcb_timestamp_t ownedSince_ = XCB_CURRENT_TIME;
    bool owning_ = false;
    bool lost_ = false;
    int dataServed_ = 0;
    Clock::time_point lastRequest_{};
    std::list<Transfer> transfers_;
    xcb_atom_t targets_, timestamp_, multiple_, atomPair_, incr_;
};

} // namespace sorviken::desktop::x11
