#pragma once

// One fetch of a selection's data into a property of our window, as a
// requestor does it: ConvertSelection, the owner's SelectionNotify, and the
// parts of an INCR transfer. Several fetches can run at once, each with a
// property of its own; the window must select property changes.

#include "Xcb.h"

namespace fakes {

class SelectionFetch {
public:
    enum class State {
        Waiting,   // for the owner's answer
        Receiving, // the parts of an INCR transfer
        Done,
        Refused,
        Stalled, // an INCR transfer that we leave unread on purpose
    };

    // Sends the request. With stallIncrements, an answer that comes in
    // increments is never read: the owner waits for a deletion that never comes.
    SelectionFetch(Connection& x, xcb_window_t requestor, xcb_atom_t selection, xcb_atom_t target,
                   xcb_atom_t property, xcb_timestamp_t time, bool stallIncrements = false);

    // Takes the event when it belongs to this fetch; true then.
    bool handle(const xcb_generic_event_t& event);

    State state() const { return state_; }
    bool finished() const { return state_ != State::Waiting && state_ != State::Receiving; }
    const std::string& bytes() const { return bytes_; }
    xcb_atom_t property() const { return property_; }

private:
    Reply<xcb_get_property_reply_t> readProperty(bool deleteIt);

    Connection& x_;
    xcb_window_t requestor_;
    xcb_atom_t selection_;
    xcb_atom_t target_;
    xcb_atom_t property_;
    bool stallIncrements_;
    State state_ = State::Waiting;
    std::string bytes_;
};

} // namespace fakes
