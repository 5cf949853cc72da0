/*
 * Fetches selection data as a small state machine driven by the caller's event loop. Construction
 * sends the request; the caller then passes events to handle() until finished() is true. The
 * owner's notification leads to a refusal, to data in one piece, or to an INCR transfer whose
 * parts are appended to bytes_. Once finished, the fetch takes no more events.
 */
#include "SelectionFetch.h"

namespace fakes {

SelectionFetch::SelectionFetch(Connection& x, xcb_window_t requestor, xcb_atom_t selection,
                               xcb_atom_t target, xcb_atom_t property, xcb_timestamp_t time,
                               bool stallIncrements)
    : x_(x), requestor_(requestor), selection_(selection), target_(target), property_(property),
      stallIncrements_(stallIncrements) {
    // Old data is removed before the request goes out, so what is later read there comes from this
    // answer.
    xcb_delete_property(x_.get(), requestor_, property_);
    xcb_convert_selection(x_.get(), requestor_, selection_, target_, property_, time);
    x_.flush();
}

// Blocks for the server's reply. The length is counted in units of four bytes, hence the division,
// and asks for the whole value at once. The server deletes a property only when the read reaches
// its end.
Reply<xcb_get_property_reply_t> SelectionFetch::readProperty(bool deleteIt) {
    return Reply<xcb_get_property_reply_t>(
        xcb_get_property_reply(x_.get(),
                               xcb_get_property(x_.get(), deleteIt ? 1 : 0, requestor_, property_,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
                               nullptr));
}

bool SelectionFetch::handle(const xcb_generic_event_t& event) {
    if (state_ == State::Waiting && eventType(event) == XCB_SELECTION_NOTIFY) {
        const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(event);
        // A refusal names no property, so None is matched as well as our own; among fetches of one
        // selection, the target then has to tell them apart.
        if (notify.requestor != requestor_ || notify.selection != selection_ ||
            notify.target != target_ ||
            (notify.property != property_ && notify.property != XCB_ATOM_NONE)) {
            return false;
        }
        if (notify.property == XCB_ATOM_NONE) {
            state_ = State::Refused;
            return true;
        }
        auto reply = readProperty(!stallIncrements_);
        if (!reply) {
            state_ = State::Refused;
        } else if (reply->type == x_.atom("INCR")) {
            // Deleting the INCR property asked the owner for the first part.
            state_ = stallIncrements_ ? State::Stalled : State::Receiving;
        } else {
            // The read above left the property in place in case it announced INCR. This is
            // ordinary data, so it is deleted here instead.
            if (stallIncrements_) {
                xcb_delete_property(x_.get(), requestor_, property_);
            }
            bytes_.assign(static_cast<const char*>(xcb_get_property_value(reply.get())),
                          static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
            state_ = State::Done;
        }
        x_.flush();
        return true;
    }
    if (state_ == State::Receiving && eventType(event) == XCB_PROPERTY_NOTIFY) {
        const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        // Our own deletions also raise PropertyNotify, with the state Delete; only a new value
        // means that another part is ready.
        if (notify.window != requestor_ || notify.atom != property_ ||
            notify.state != XCB_PROPERTY_NEW_VALUE) {
            return false;
        }
        auto part = readProperty(true);
        x_.flush();
        const auto length =
            part ? static_cast<std::size_t>(xcb_get_property_value_length(part.get())) : 0;
        // An empty part marks the end of an INCR transfer. The read has already deleted it.
        if (length == 0) {
            state_ = State::Done;
        } else {
            bytes_.append(static_cast<const char*>(xcb_get_property_value(part.get())), length);
        }
        return true;
    }
    return false;
}

} // namespace fakes
