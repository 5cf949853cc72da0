/*
 * Fetches what another program offers in a selection, by having the owner write it into a property
 * on our own window. read() fetches one target before a deadline and hands over to
 * readIncrementally() when the owner answers in parts; readAll() and readText() are built from
 * such reads, one after another. Reads share one property name, which changes after a read that
 * came to nothing in time, so that a late answer cannot pass for the answer to a newer request.
 */
#include "SelectionReader.h"

#include "Latin1.h"

#include "ProtocolTargets.h"

#include <algorithm>

namespace sorviken::desktop::x11 {

SelectionReader::SelectionReader(XConnection& connection)
    : connection_(connection), incr_(connection.atom("INCR")) {
    for (const std::string_view name : kProtocolTargets) {
        protocolTargets_.push_back(connection_.atom(std::string(name)));
    }
}

bool SelectionReader::isProtocolTarget(xcb_atom_t target) const {
    return std::ranges::find(protocolTargets_, target) != protocolTargets_.end();
}

// The name ends in the number of reads given up so far: 0 at first, 1 after the first late one.
xcb_atom_t SelectionReader::property() {
    return connection_.atom("_SORVIKEN_SELECTION_" + std::to_string(abandonedProperties_));
}

// Reads the property and deletes it in the same request. In a transfer by increments, that
// deletion is what asks the owner for the next part. The length is given in units of four bytes
// and large enough to take the whole value, as the server deletes only what was read to its end.
std::optional<SelectionData> SelectionReader::readProperty(xcb_atom_t property) {
    auto reply = takeReply(xcb_get_property_reply(
        connection_.get(),
        xcb_get_property(connection_.get(), 1, connection_.window(), property,
                         XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
        nullptr));
    connection_.flush();
    // A type of None means that the property does not exist.
    if (!reply || reply->type == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    SelectionData data;
    data.type = reply->type;
    data.format = reply->format;
    const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
    // The value's length comes in bytes, whatever the format.
    data.bytes.assign(bytes, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
    return data;
}

// Gathers the parts up to the empty one that ends them: 100, 100, 50 and 0 bytes give 250. The
// deadline is for the whole transfer, not for each part.
SelectionRead SelectionReader::readIncrementally(xcb_atom_t property, Clock::time_point deadline) {
    std::optional<SelectionData> whole;
    for (;;) {
        const bool arrived = connection_.waitFor(deadline, [&](const xcb_generic_event_t& event) {
            // Our own deletions of the property are reported as well, so only a new value counts
            // as a part.
            if (eventType(event) != XCB_PROPERTY_NOTIFY) {
                return false;
            }
            const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            return notify.window == connection_.window() && notify.atom == property &&
                   notify.state == XCB_PROPERTY_NEW_VALUE;
        });
        auto part = arrived ? readProperty(property) : std::nullopt;
        // What has arrived so far is dropped: half a text must not pass for the whole.
        if (!part) {
            return {Answer::Late, std::nullopt};
        }
        if (part->bytes.empty()) {
            // When the first part is already empty, the data itself is empty, which is an answer
            // and not a refusal.
            return {Answer::Given, whole ? whole : SelectionData{part->type, part->format, {}}};
        }
        if (!whole) {
            whole = SelectionData{part->type, part->format, {}};
        }
        whole->bytes += part->bytes;
    }
}

void SelectionReader::nudge(xcb_window_t owner) {
    if (owner == XCB_NONE) {
        return;
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = owner;
    message.type = connection_.atom("_SORVIKEN_NUDGE");
    // With no event mask, the server delivers the event to the client that created the window,
    // whatever events that client has selected.
    xcb_send_event(connection_.get(), 0, owner, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    connection_.flush();
}

SelectionRead SelectionReader::read(xcb_atom_t selection, xcb_atom_t target, xcb_timestamp_t time,
                                    Clock::time_point deadline) {
    const xcb_atom_t into = property();
    // Anything left in the property from before would otherwise be read as this request's data.
    xcb_delete_property(connection_.get(), connection_.window(), into);
    xcb_convert_selection(connection_.get(), connection_.window(), selection, target, into, time);
    bool refused = false;
    const auto answer = [&](const xcb_generic_event_t& event) {
        if (eventType(event) != XCB_SELECTION_NOTIFY) {
            return false;
        }
        const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(event);
        if (notify.requestor != connection_.window() || notify.selection != selection ||
            notify.target != target) {
            return false;
        }
        // An answer to an earlier request, given up on: its property, or
        // its time when it is a refusal, is not this request's.
        if (notify.property != XCB_ATOM_NONE && notify.property != into) {
            return false;
        }
        // A refusal names no property, so the time is all that tells it from an older one. Where
        // either time is CurrentTime they cannot be compared, and the refusal is accepted.
        if (notify.property == XCB_ATOM_NONE && time != XCB_CURRENT_TIME &&
            notify.time != XCB_CURRENT_TIME && notify.time != time) {
            return false;
        }
        refused = notify.property == XCB_ATOM_NONE;
        return true;
    };
    // An owner that has not answered after a moment is sent an event of no
    // meaning: LibreOffice's selection thread now and then leaves a request
    // unread until some other event comes to its connection, and answers at
    // once then. A second request would do the same, but xclip hangs when
    // one comes during an answer in increments.
    const auto start = Clock::now();
    bool answered = false;
    // The times count from the start, not from each other. With a deadline of 100 ms, the first
    // wait ends at 30 ms, one nudge goes out, and the second wait ends at 100 ms with no further
    // nudge.
    for (const auto nudgeAfter : {std::chrono::milliseconds(30), std::chrono::milliseconds(150),
                                  std::chrono::milliseconds(600)}) {
        answered = connection_.waitFor(std::min(deadline, start + nudgeAfter), answer);
        if (answered || Clock::now() >= deadline || connection_.broken()) {
            break;
        }
        // The owner is looked up each time, as it may have changed or gone during the wait.
        nudge(connection_.selectionOwner(selection));
    }
    // After the last nudge, the rest of the time is spent waiting.
    if (!answered && Clock::now() < deadline && !connection_.broken()) {
        answered = connection_.waitFor(deadline, answer);
    }
    SelectionRead result;
    if (answered && refused) {
        result = {Answer::Refused, std::nullopt};
    } else if (answered) {
        // An owner may report success without a property being there; that is treated as a refusal
        // below.
        auto data = readProperty(into);
        if (data && data->type == incr_) {
            // Deleting the INCR property told the owner to send the first part.
            result = readIncrementally(into, deadline);
        } else {
            // Braces are evaluated from left to right, so `data` is tested before it is moved
            // from.
            result = {data ? Answer::Given : Answer::Refused, std::move(data)};
        }
    }
    if (result.answer == Answer::Late) {
        // The owner may still write to the old property later, so the next read uses another name.
        ++abandonedProperties_;
    }
    return result;
}

// The time limit holds for each read, not for the whole: a list of 20 targets at 500 ms each can
// take 10.5 seconds, the list itself included.
SavedSelection SelectionReader::readAll(xcb_atom_t selection, xcb_timestamp_t time,
                                        std::chrono::milliseconds perTarget) {
    SavedSelection saved;
    SelectionContents& contents = saved.contents;
    if (connection_.selectionOwner(selection) == XCB_NONE) {
        return saved;
    }
    contents.owned = true;
    // A refused target keeps its place without data and the copy still counts as complete; a late
    // one makes it incomplete.
    const auto keep = [&](xcb_atom_t target, SelectionRead read) {
        saved.complete = saved.complete && read.answer != Answer::Late;
        contents.targets.push_back({target, std::move(read.data)});
    };
    const xcb_atom_t targetsAtom = connection_.atom("TARGETS");
    const SelectionRead targets = read(selection, targetsAtom, time, Clock::now() + perTarget);
    // An owner too slow to give its list is not asked for anything more, which could cost the full
    // wait each time.
    if (targets.answer == Answer::Late) {
        saved.complete = false;
        return saved;
    }
    if (!targets.data || targets.data->format != 32) {
        // An owner that does not list its targets: keep its text at least.
        for (const char* name : {"UTF8_STRING", "STRING"}) {
            const xcb_atom_t target = connection_.atom(name);
            SelectionRead text = read(selection, target, time, Clock::now() + perTarget);
            // A refused text target is left out, since this owner never listed it; a late one is
            // kept without data and marks the copy incomplete.
            if (text.answer != Answer::Refused) {
                keep(target, std::move(text));
            }
        }
        return saved;
    }
    // The bytes are copied into real atoms, four bytes each: 12 bytes give 3 targets.
    std::vector<xcb_atom_t> atoms(targets.data->bytes.size() / sizeof(xcb_atom_t));
    std::copy_n(targets.data->bytes.data(), atoms.size() * sizeof(xcb_atom_t),
                reinterpret_cast<char*>(atoms.data()));
    for (const xcb_atom_t target : atoms) {
        // These are listed but not read, which keeps the owner's order. For a target listed twice,
        // find() returns the first entry, the one that was read.
        if (isProtocolTarget(target) || contents.find(target) != nullptr) {
            contents.targets.push_back({target, std::nullopt});
            continue;
        }
        keep(target, read(selection, target, time, Clock::now() + perTarget));
    }
    return saved;
}

// Tries the UTF-8 targets first and STRING last. A late answer moves on to the next target just as
// a refusal does, so this can take three times the limit. Empty text counts as found.
std::optional<std::string> SelectionReader::readText(xcb_atom_t selection, xcb_timestamp_t time,
                                                     std::chrono::milliseconds perTarget) {
    for (const char* name : {"UTF8_STRING", "text/plain;charset=utf-8"}) {
        auto text = read(selection, connection_.atom(name), time, Clock::now() + perTarget);
        if (text.data) {
            return std::move(text.data->bytes);
        }
    }
    auto text = read(selection, XCB_ATOM_STRING, time, Clock::now() + perTarget);
    if (text.data) {
        return latin1ToUtf8(text.data->bytes);
    }
    return std::nullopt;
}

} // namespace sorviken::desktop::x11
