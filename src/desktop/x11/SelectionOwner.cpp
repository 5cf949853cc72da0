/*
 * Takes a selection and answers other programs' requests for it from a stored copy of its
 * contents. own() sets the contents; from then on handleEvent() drives everything: a request goes
 * through answer() to convert(), which writes the data into a property on the requestor's window,
 * and answer() then sends the notice. Data too large for one property becomes an entry in
 * transfers_, and each deletion of that property by the requestor brings the next part. Along the
 * way the requests and deliveries are counted, per program and overall, for callers that wait for
 * a fetch.
 */
#include "SelectionOwner.h"

#include <algorithm>
#include <vector>

namespace sorviken::desktop::x11 {

SelectionOwner::SelectionOwner(XConnection& connection, xcb_atom_t selection)
    : connection_(connection), selection_(selection), targets_(connection.atom("TARGETS")),
      timestamp_(connection.atom("TIMESTAMP")), multiple_(connection.atom("MULTIPLE")),
      atomPair_(connection.atom("ATOM_PAIR")), incr_(connection.atom("INCR")) {
    connection_.addHandler(this);
}

SelectionOwner::~SelectionOwner() {
    connection_.removeHandler(this);
}

// Finds the record of the program behind the window, or adds one. The reference points into a
// vector, so it holds only until another program's record is added or own() clears them.
SelectionOwner::ProgramActivity& SelectionOwner::activityOf(xcb_window_t requestor) {
    const ProgramId program = connection_.programOf(requestor);
    for (auto& known : activity_) {
        if (known.program == program) {
            return known;
        }
    }
    return activity_.emplace_back(ProgramActivity{program});
}

int SelectionOwner::deliveriesTo(ProgramId program) const {
    for (const auto& known : activity_) {
        if (known.program == program) {
            return known.deliveries;
        }
    }
    return 0;
}

// Transfers are compared by program, not by window, as a program may ask from several windows.
bool SelectionOwner::transferringTo(ProgramId program) const {
    return std::ranges::any_of(transfers_, [&](const Transfer& transfer) {
        return connection_.programOf(transfer.requestor) == program;
    });
}

// A program that has not asked since the last own() gets the default time point, the clock's
// epoch.
Clock::time_point SelectionOwner::lastRequestFrom(ProgramId program) const {
    for (const auto& known : activity_) {
        if (known.program == program) {
            return known.lastRequest;
        }
    }
    return {};
}

bool SelectionOwner::own(SelectionContents contents, xcb_timestamp_t time) {
    contents_ = std::move(contents);
    // Transfers point into the contents that were just replaced.
    transfers_.clear();
    // Only the records per program start anew. dataRequests_, latestDelivered_ and lastRequest_
    // run on over later calls of own(), so a caller has to compare them with values it noted
    // before.
    activity_.clear();
    lost_ = false;
    ownedSince_ = time;
    const xcb_window_t owner = contents_.owned ? connection_.window() : XCB_NONE;
    xcb_set_selection_owner(connection_.get(), owner, selection_, time);
    // Setting the owner has no reply, and the server ignores it when the time is older than the
    // selection's last change. Asking who owns it now is what shows the outcome.
    const xcb_window_t ownerNow = connection_.selectionOwner(selection_);
    owning_ = contents_.owned && ownerNow == connection_.window();
    // For contents without an owner, both sides are None when the selection was given up: the
    // result is true while owning_ stays false.
    return ownerNow == owner;
}

bool SelectionOwner::handleEvent(const xcb_generic_event_t& event) {
    switch (eventType(event)) {
    case XCB_SELECTION_REQUEST: {
        const auto& request = reinterpret_cast<const xcb_selection_request_event_t&>(event);
        if (request.selection != selection_ || request.owner != connection_.window()) {
            return false;
        }
        answer(request);
        return true;
    }
    case XCB_SELECTION_CLEAR: {
        const auto& clear = reinterpret_cast<const xcb_selection_clear_event_t&>(event);
        if (clear.selection != selection_ || clear.owner != connection_.window()) {
            return false;
        }
        // The contents stay, so increments already under way go on to their end; only new requests
        // are refused, through owning().
        lost_ = true;
        return true;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        // Our own writes to the property are reported too, as new values. Only a deletion says
        // that the requestor has read the last part.
        if (notify.state != XCB_PROPERTY_DELETE) {
            return false;
        }
        for (auto transfer = transfers_.begin(); transfer != transfers_.end(); ++transfer) {
            if (transfer->requestor == notify.window && transfer->property == notify.atom) {
                // Each part fetched counts as a request, so a long transfer does not look quiet.
                lastRequest_ = activityOf(transfer->requestor).lastRequest = Clock::now();
                sendNextIncrement(*transfer);
                // `sent` passes the size only once the empty last part has gone out. Erasing makes
                // the iterator invalid, which is harmless only because the loop is left at once.
                if (transfer->sent > transfer->data->bytes.size()) {
                    delivered(transfer->requestor, transfer->request);
                    transfers_.erase(transfer);
                }
                return true;
            }
        }
        return false;
    }
    default:
        return false;
    }
}

void SelectionOwner::answer(const xcb_selection_request_event_t& request) {
    lastRequest_ = activityOf(request.requestor).lastRequest = Clock::now();
    // Data requests are numbered before it is known whether they can be met, so refused ones use
    // up a number too. A MULTIPLE gets one number for all its pairs, though each pair delivered
    // adds to the program's deliveries.
    if (request.target != targets_ && request.target != timestamp_) {
        answering_ = ++dataRequests_;
    }
    // Clients of the old protocol name no property: the target's name serves.
    const xcb_atom_t property =
        request.property == XCB_ATOM_NONE ? request.target : request.property;
    bool converted = false;
    // A request may still arrive after the selection was lost; it is then answered with a refusal,
    // so that the requestor does not wait in vain.
    if (owning()) {
        converted = request.target == multiple_
                        ? convertMultiple(request.requestor, property)
                        : convert(request.requestor, request.target, property);
    }
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = converted ? property : xcb_atom_t{XCB_ATOM_NONE};
    // The notice goes out after the property was written. The server handles our requests in
    // order, so the data is there when the requestor hears of it.
    xcb_send_event(connection_.get(), 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
    connection_.flush();
}

// Writes one target's data, or the start of its transfer, to the property. False means that
// nothing was written and the request is to be refused.
bool SelectionOwner::convert(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property) {
    if (target == targets_) {
        std::vector<xcb_atom_t> atoms;
        for (const auto& entry : contents_.targets) {
            atoms.push_back(entry.target);
        }
        // We answer TARGETS whether or not the owner we stand for listed it.
        if (std::ranges::find(atoms, targets_) == atoms.end()) {
            atoms.insert(atoms.begin(), targets_);
        }
        xcb_change_property(connection_.get(), XCB_PROP_MODE_REPLACE, requestor, property,
                            XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(atoms.size()),
                            atoms.data());
        return true;
    }
    if (target == timestamp_) {
        xcb_change_property(connection_.get(), XCB_PROP_MODE_REPLACE, requestor, property,
                            XCB_ATOM_INTEGER, 32, 1, &ownedSince_);
        return true;
    }
    const SelectionTarget* entry = contents_.find(target);
    // A target kept without data is still listed in TARGETS but refused here.
    if (entry == nullptr || !entry->data) {
        return false;
    }
    const SelectionData& data = *entry->data;
    if (data.bytes.size() > connection_.maximumPropertyBytes()) {
        // Too large for one request: announce the size, then send the data
        // in parts, each once the requestor has deleted the last.
        const auto size = static_cast<std::uint32_t>(data.bytes.size());
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        // Deletions on the requestor's window reach us only once we select them. This must come
        // before the INCR property is written, or a quick requestor's deletion could be missed and
        // the transfer would never start.
        xcb_change_window_attributes(connection_.get(), requestor, XCB_CW_EVENT_MASK, &mask);
        xcb_change_property(connection_.get(), XCB_PROP_MODE_REPLACE, requestor, property, incr_,
                            32, 1, &size);
        // Nothing is sent yet: the first part follows when the requestor deletes the INCR
        // property. The data pointer stays valid until own() replaces the contents.
        transfers_.push_back({requestor, property, &data, 0, answering_});
        return true;
    }
    // The server counts items, not bytes: 8 bytes in format 32 are 2 items.
    const unsigned unit = data.format / 8;
    xcb_change_property(connection_.get(), XCB_PROP_MODE_REPLACE, requestor, property, data.type,
                        data.format, static_cast<std::uint32_t>(data.bytes.size() / unit),
                        data.bytes.data());
    delivered(requestor, answering_);
    return true;
}

void SelectionOwner::delivered(xcb_window_t requestor, int request) {
    ++activityOf(requestor).deliveries;
    // Requests can finish out of order. If request 4 is answered while 3 is still being sent in
    // parts, the end of 3 must not set the number back.
    latestDelivered_ = std::max(latestDelivered_, request);
}

bool SelectionOwner::convertMultiple(xcb_window_t requestor, xcb_atom_t property) {
    auto reply = takeReply(xcb_get_property_reply(
        connection_.get(),
        xcb_get_property(connection_.get(), 0, requestor, property, atomPair_, 0, UINT32_MAX / 4),
        nullptr));
    if (!reply || reply->format != 32) {
        return false;
    }
    // The pairs lie in the reply's own buffer; they are changed there and written back below, so
    // the reply must live until then.
    auto* pairs = static_cast<xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes; a pair is two atoms.
    const int count = xcb_get_property_value_length(reply.get()) / (2 * 4);
    // For 24 bytes the count is 3 pairs. A lone atom at the end is neither converted nor written
    // back.
    for (int i = 0; i < count; ++i) {
        // A pair that cannot be converted has its property replaced by None.
        if (!convert(requestor, pairs[2 * i], pairs[2 * i + 1])) {
            pairs[2 * i + 1] = XCB_ATOM_NONE;
        }
    }
    xcb_change_property(connection_.get(), XCB_PROP_MODE_REPLACE, requestor, property, atomPair_,
                        32, static_cast<std::uint32_t>(count * 2), pairs);
    // The request as a whole succeeds even if pairs failed; the requestor finds those marked in
    // the list.
    return true;
}

// With a limit of 100 bytes, 250 bytes of format 8 go out as 100, 100, 50 and 0, and `sent`
// becomes 100, 200, 250 and 251.
void SelectionOwner::sendNextIncrement(Transfer& transfer) {
    const SelectionData& data = *transfer.data;
    const unsigned unit = data.format / 8;
    std::size_t size = std::min(data.bytes.size() - std::min(transfer.sent, data.bytes.size()),
                                connection_.maximumPropertyBytes());
    // A part must not split an item: a limit of 102 bytes sends 100 in format 32.
    size -= size % unit;
    // The last part is empty: it tells the requestor that the data is whole.
    xcb_change_property(connection_.get(), XCB_PROP_MODE_REPLACE, transfer.requestor,
                        transfer.property, data.type, data.format,
                        static_cast<std::uint32_t>(size / unit),
                        data.bytes.data() + std::min(transfer.sent, data.bytes.size()));
    // The extra 1 after the empty part marks the transfer as finished, which a `sent` equal to the
    // size does not.
    transfer.sent += size == 0 ? 1 : size;
}

} // namespace sorviken::desktop::x11
