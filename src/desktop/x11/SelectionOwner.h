#pragma once

// Owns a selection and serves its contents to every program that asks, as
// an owner must (ICCCM): TARGETS, TIMESTAMP, MULTIPLE and each target's
// data, large data in increments (INCR). Serving happens while the
// connection waits for anything, through the connection's event handlers.

#include "SelectionContents.h"
#include "XConnection.h"

#include <cstdint>
#include <list>
#include <vector>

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

    xcb_atom_t selection() const { return selection_; }
    // Whether another program has taken the selection since.
    bool lost() const { return lost_; }
    bool owning() const { return owning_ && !lost_; }
    // What one program (XConnection::programOf) has fetched: a
    // clipboard history tool fetches every new clipboard too, so a fetch
    // proves a paste only when it comes from the program that was told to
    // paste.
    // How many of its requests for data (not for the target list) were
    // answered in full, whether increments to it are still being sent, and
    // when its last request of any kind came.
    int deliveriesTo(ProgramId program) const;
    bool transferringTo(ProgramId program) const;
    Clock::time_point lastRequestFrom(ProgramId program) const;
    // The same, for requests from anyone, counted in the order they came,
    // where every request comes through one client (a bridge to another
    // window system's clipboard): how many data requests have come, the
    // number of the latest one answered in full, whether increments are
    // still being sent to anyone, and when the last request of any kind
    // came.
    int dataRequests() const { return dataRequests_; }
    int latestDelivered() const { return latestDelivered_; }
    bool transferring() const { return !transfers_.empty(); }
    Clock::time_point lastRequest() const { return lastRequest_; }

    bool handleEvent(const xcb_generic_event_t& event) override;

private:
    struct Transfer {
        xcb_window_t requestor;
        xcb_atom_t property;
        const SelectionData* data;
        std::size_t sent;
        int request; // its number among the data requests
    };

    struct ProgramActivity {
        ProgramId program;
        int deliveries = 0;
        Clock::time_point lastRequest{};
    };

    ProgramActivity& activityOf(xcb_window_t requestor);
    void answer(const xcb_selection_request_event_t& request);
    bool convert(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property);
    bool convertMultiple(xcb_window_t requestor, xcb_atom_t property);
    void sendNextIncrement(Transfer& transfer);
    void delivered(xcb_window_t requestor, int request);

    XConnection& connection_;
    xcb_atom_t selection_;
    SelectionContents contents_;
    xcb_timestamp_t ownedSince_ = XCB_CURRENT_TIME;
    bool owning_ = false;
    bool lost_ = false;
    std::vector<ProgramActivity> activity_;
    std::list<Transfer> transfers_;
    int dataRequests_ = 0;
    int latestDelivered_ = 0;
    int answering_ = 0; // the number of the data request being answered
    Clock::time_point lastRequest_{};
    xcb_atom_t targets_, timestamp_, multiple_, atomPair_, incr_;
};

} // namespace sorviken::desktop::x11
