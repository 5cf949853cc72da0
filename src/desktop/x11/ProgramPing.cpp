/*
 * Sends _NET_WM_PING to one window and notes when the answer comes back. The constructor reads
 * whether the window lists the protocol and, if so, selects events on the root window, where
 * answers arrive. send() stamps each ping with a server time, and handleEvent() accepts the answer
 * that carries the stamp of the latest one.
 */
#include "ProgramPing.h"

#include <algorithm>

namespace sorviken::desktop::x11 {

ProgramPing::ProgramPing(XConnection& connection, xcb_window_t window)
    : connection_(connection), window_(window), protocols_(connection.atom("WM_PROTOCOLS")),
      ping_(connection.atom("_NET_WM_PING")) {
    auto reply = takeReply(xcb_get_property_reply(
        connection_.get(),
        xcb_get_property(connection_.get(), 0, window_, protocols_, XCB_ATOM_ATOM, 0, 64),
        nullptr));
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        // The length is in bytes and an atom takes four, so 12 bytes are three atoms.
        const auto count = static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) / 4;
        supported_ = std::find(atoms, atoms + count, ping_) != atoms + count;
    }
    if (supported_) {
        // The answer goes to the root window, to those who watch its
        // children (GTK sends it to them) or the root itself (Qt does): the
        // window manager, and us for a moment.
        const std::uint32_t mask =
            XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        // Event masks are kept per client, so this leaves the window manager's own selection on
        // the root as it is.
        xcb_change_window_attributes(connection_.get(), connection_.root(), XCB_CW_EVENT_MASK,
                                     &mask);
    }
    connection_.addHandler(this);
}

ProgramPing::~ProgramPing() {
    connection_.removeHandler(this);
    if (supported_) {
        const std::uint32_t none = 0;
        // This clears all of this connection's event selection on the root, not just the two bits
        // set above.
        xcb_change_window_attributes(connection_.get(), connection_.root(), XCB_CW_EVENT_MASK,
                                     &none);
        connection_.flush();
    }
}

void ProgramPing::send() {
    if (!supported_) {
        return;
    }
    answered_ = false;
    sentWith_ = connection_.serverTime();
    xcb_client_message_event_t ping{};
    ping.response_type = XCB_CLIENT_MESSAGE;
    ping.format = 32;
    ping.window = window_;
    ping.type = protocols_;
    ping.data.data32[0] = ping_;
    ping.data.data32[1] = sentWith_;
    ping.data.data32[2] = window_;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    xcb_send_event(connection_.get(), 0, window_, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&ping));
    connection_.flush();
}

bool ProgramPing::handleEvent(const xcb_generic_event_t& event) {
    if (eventType(event) != XCB_CLIENT_MESSAGE) {
        return false;
    }
    const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
    // An answer is the same message sent back with the root as its window field, so the pinged
    // window is recognised by the third data item.
    if (message.type != protocols_ || message.data.data32[0] != ping_ ||
        message.data.data32[1] != sentWith_ || message.data.data32[2] != window_) {
        return false;
    }
    answered_ = true;
    answeredAt_ = Clock::now();
    // The window manager, watching the root too, sees the answer as well.
    return false;
}

} // namespace sorviken::desktop::x11
