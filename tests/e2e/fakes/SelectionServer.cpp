/*
 * Owns one selection and answers other programs' requests for it from a list of offers. own() must
 * succeed before data is served; after that the caller passes its events to handle(). A request is
 * answered with a property write followed by a notification. Data above the connection's property
 * limit becomes an entry in transfers_, which advances by one part whenever the requestor deletes
 * the property. Transfers outlive the loss of the selection, so events must still be passed in
 * after Lost.
 */
#include "SelectionServer.h"

#include <algorithm>
#include <cstdio>

namespace fakes {

namespace {

std::string hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", value);
    return text;
}

} // namespace

SelectionServer::SelectionServer(Connection& x, xcb_window_t window, xcb_atom_t selection)
    : x_(x), window_(window), selection_(selection) {}

bool SelectionServer::own(std::vector<Offer> offers, xcb_timestamp_t time) {
    xcb_set_selection_owner(x_.get(), window_, selection_, time);
    // Setting the owner has no reply, and the server ignores a request with an unsuitable time, so
    // asking who owns the selection now is the way to learn the result.
    Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        x_.get(), xcb_get_selection_owner(x_.get(), selection_), nullptr));
    owning_ = owner && owner->owner == window_;
    if (owning_) {
        offers_ = std::move(offers);
        ownedSince_ = time;
    }
    return owning_;
}

SelectionServer::Handled SelectionServer::handle(const xcb_generic_event_t& event) {
    switch (eventType(event)) {
    case XCB_SELECTION_REQUEST: {
        const auto& request = reinterpret_cast<const xcb_selection_request_event_t&>(event);
        if (request.selection != selection_ || request.owner != window_) {
            return Handled::NotOurs;
        }
        // A refusal is also an answer, so Served is returned whether or not data was written.
        answer(request);
        return Handled::Served;
    }
    case XCB_SELECTION_CLEAR: {
        const auto& clear = reinterpret_cast<const xcb_selection_clear_event_t&>(event);
        if (clear.selection != selection_ || clear.owner != window_) {
            return Handled::NotOurs;
        }
        // Transfers under way keep their own copy and go on to their end.
        owning_ = false;
        offers_.clear();
        return Handled::Lost;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        // Our own writes to the requestor's window are reported here as new values; just a
        // deletion says that the requestor is ready for more.
        if (notify.state != XCB_PROPERTY_DELETE) {
            return Handled::NotOurs;
        }
        // Window and property together identify a transfer, since one requestor may run several at
        // once through different properties.
        const auto transfer = std::ranges::find_if(transfers_, [&](const Transfer& candidate) {
            return candidate.requestor == notify.window && candidate.property == notify.atom;
        });
        if (transfer == transfers_.end()) {
            return Handled::NotOurs;
        }
        sendNextIncrement(*transfer);
        // Only the empty closing part moves `sent` past the size. The entry must stay until then,
        // even when all the data has been written.
        if (transfer->sent > transfer->bytes->size()) {
            transfers_.erase(transfer);
        }
        return Handled::Served;
    }
    default:
        return Handled::NotOurs;
    }
}

// Delays run in this thread, so no other request or transfer advances meanwhile. The general delay
// and the offer's own add up: 100 ms and 50 ms make the requestor wait 150 ms.
void SelectionServer::answer(const xcb_selection_request_event_t& request) {
    stayBusy(serveDelay_);
    // Obsolete requestors name no property: the target stands for it.
    const xcb_atom_t property =
        request.property == XCB_ATOM_NONE ? request.target : request.property;
    // A request dated before we took the selection was meant for an earlier owner and is refused.
    // XCB_CURRENT_TIME carries no date, so it passes.
    const bool current =
        owning_ && (request.time == XCB_CURRENT_TIME || request.time >= ownedSince_);
    bool served = false;
    if (current && request.target == x_.atom("TARGETS")) {
        std::vector<xcb_atom_t> targets = {x_.atom("TARGETS"), x_.atom("TIMESTAMP")};
        for (const Offer& offer : offers_) {
            targets.push_back(offer.target);
        }
        xcb_change_property(x_.get(), XCB_PROP_MODE_REPLACE, request.requestor, property,
                            XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(targets.size()),
                            targets.data());
        served = true;
    } else if (current && request.target == x_.atom("TIMESTAMP")) {
        xcb_change_property(x_.get(), XCB_PROP_MODE_REPLACE, request.requestor, property,
                            XCB_ATOM_INTEGER, 32, 1, &ownedSince_);
        served = true;
    } else if (current) {
        const auto offer = std::ranges::find_if(
            offers_, [&](const Offer& candidate) { return candidate.target == request.target; });
        if (offer != offers_.end()) {
            stayBusy(offer->delay);
            served = write(request.requestor, property, *offer);
        }
    }
    // The notification goes out after the property write, because the requestor reads the property
    // as soon as it hears of it. None as the property tells it of a refusal.
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = served ? property : xcb_atom_t{XCB_ATOM_NONE};
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    xcb_send_event(x_.get(), 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
    x_.flush();
    say(std::string(served ? "served " : "refused ") + x_.atomName(request.target) + " to " +
        hex(request.requestor));
}

bool SelectionServer::write(xcb_window_t requestor, xcb_atom_t property, const Offer& offer) {
    if (offer.bytes.size() <= x_.maximumPropertyBytes()) {
        xcb_change_property(x_.get(), XCB_PROP_MODE_REPLACE, requestor, property, offer.type, 8,
                            static_cast<std::uint32_t>(offer.bytes.size()), offer.bytes.data());
        return true;
    }
    // Too large for one request: the size first, then the parts, each once
    // the requestor has deleted the one before.
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Property changes are selected before INCR is written, otherwise a quick deletion could go
    // unnoticed and the transfer would never start. Event masks are kept per client, so the
    // requestor's own choice is untouched.
    xcb_change_window_attributes(x_.get(), requestor, XCB_CW_EVENT_MASK, &events);
    const auto size = static_cast<std::uint32_t>(offer.bytes.size());
    xcb_change_property(x_.get(), XCB_PROP_MODE_REPLACE, requestor, property, x_.atom("INCR"), 32,
                        1, &size);
    // A new request on the same window and property replaces an unfinished transfer; with both in
    // the list, the search in handle() would find the older one.
    std::erase_if(transfers_, [&](const Transfer& old) {
        return old.requestor == requestor && old.property == property;
    });
    // The bytes are copied, so clearing or replacing offers_ cannot disturb the transfer. Nothing
    // is sent yet: the first part follows the deletion of the INCR property.
    transfers_.push_back(
        {requestor, property, offer.type, std::make_shared<const std::string>(offer.bytes), 0});
    return true;
}

// A part past the end is the empty one that ends the transfer; `sent` then
// goes past the size.
void SelectionServer::sendNextIncrement(Transfer& transfer) {
    const std::size_t left =
        transfer.bytes->size() - std::min(transfer.sent, transfer.bytes->size());
    // With a limit of 262144, 600000 bytes go as 262144, 262144, 75712 and then 0, and `sent` ends
    // at 600001.
    const std::size_t part = std::min(left, x_.maximumPropertyBytes());
    xcb_change_property(x_.get(), XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property,
                        transfer.type, 8, static_cast<std::uint32_t>(part),
                        transfer.bytes->data() + std::min(transfer.sent, transfer.bytes->size()));
    transfer.sent += part == 0 ? 1 : part;
    if (transfer.sent > transfer.bytes->size()) {
        say("sent the last part of " + std::to_string(transfer.bytes->size()) + " bytes to " +
            hex(transfer.requestor));
    }
    x_.flush();
}

} // namespace fakes
