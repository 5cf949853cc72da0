#include "SelectionReader.h"

#include "Latin1.h"

#include <array>

namespace sorviken::desktop::x11 {

SelectionReader::SelectionReader(XConnection& connection)
    : connection_(connection), property_(connection.atom("_SORVIKEN_SELECTION")),
      incr_(connection.atom("INCR")) {}

bool SelectionReader::isProtocolTarget(xcb_atom_t target) {
    static constexpr std::array<const char*, 7> kProtocolTargets = {
        "TARGETS", "MULTIPLE",         "TIMESTAMP",      "SAVE_TARGETS",
        "DELETE",  "INSERT_SELECTION", "INSERT_PROPERTY"};
    for (const char* name : kProtocolTargets) {
        if (target == connection_.atom(name)) {
            return true;
        }
    }
    return false;
}

std::optional<SelectionData> SelectionReader::readProperty(bool deleteIt) {
    auto reply = takeReply(xcb_get_property_reply(
        connection_.get(),
        xcb_get_property(connection_.get(), deleteIt ? 1 : 0, connection_.window(), property_,
                         XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
        nullptr));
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

std::optional<SelectionData> SelectionReader::readIncrementally(Clock::time_point deadline) {
    std::optional<SelectionData> whole;
    for (;;) {
        const bool arrived = connection_.waitFor(deadline, [&](const xcb_generic_event_t& event) {
            if (eventType(event) != XCB_PROPERTY_NOTIFY) {
                return false;
            }
            const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            return notify.window == connection_.window() && notify.atom == property_ &&
                   notify.state == XCB_PROPERTY_NEW_VALUE;
        });
        if (!arrived) {
            return std::nullopt;
        }
        auto part = readProperty(true);
        if (!part) {
            return std::nullopt;
        }
        connection_.flush();
        if (part->bytes.empty()) {
            return whole ? whole : SelectionData{part->type, part->format, {}};
        }
        if (!whole) {
            whole = SelectionData{part->type, part->format, {}};
        }
        whole->bytes += part->bytes;
    }
}

std::optional<SelectionData> SelectionReader::read(xcb_atom_t selection, xcb_atom_t target,
                                                   xcb_timestamp_t time,
                                                   Clock::time_point deadline) {
    xcb_delete_property(connection_.get(), connection_.window(), property_);
    xcb_convert_selection(connection_.get(), connection_.window(), selection, target, property_,
                          time);
    bool refused = false;
    const bool answered = connection_.waitFor(deadline, [&](const xcb_generic_event_t& event) {
        if (eventType(event) != XCB_SELECTION_NOTIFY) {
            return false;
        }
        const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(event);
        if (notify.requestor != connection_.window() || notify.selection != selection ||
            notify.target != target) {
            return false;
        }
        refused = notify.property == XCB_ATOM_NONE;
        return true;
    });
    if (!answered || refused) {
        return std::nullopt;
    }
    auto data = readProperty(true);
    connection_.flush();
    if (data && data->type == incr_) {
        // Deleting the INCR property told the owner to send the first part.
        return readIncrementally(deadline);
    }
    return data;
}

SelectionContents SelectionReader::readAll(xcb_atom_t selection, xcb_timestamp_t time,
                                           Clock::time_point deadline) {
    SelectionContents contents;
    auto owner = takeReply(xcb_get_selection_owner_reply(
        connection_.get(), xcb_get_selection_owner(connection_.get(), selection), nullptr));
    if (!owner || owner->owner == XCB_NONE) {
        return contents;
    }
    contents.owned = true;
    const auto targets = read(selection, connection_.atom("TARGETS"), time, deadline);
    if (!targets || targets->format != 32) {
        // An owner that does not list its targets: keep its text at least.
        for (const char* name : {"UTF8_STRING", "STRING"}) {
            const xcb_atom_t target = connection_.atom(name);
            if (auto data = read(selection, target, time, deadline)) {
                contents.targets.push_back({target, std::move(data)});
            }
        }
        return contents;
    }
    const auto* atoms = reinterpret_cast<const xcb_atom_t*>(targets->bytes.data());
    const std::size_t count = targets->bytes.size() / sizeof(xcb_atom_t);
    for (std::size_t i = 0; i < count; ++i) {
        SelectionTarget entry{atoms[i], std::nullopt};
        if (!isProtocolTarget(atoms[i]) && contents.find(atoms[i]) == nullptr) {
            entry.data = read(selection, atoms[i], time, deadline);
        }
        contents.targets.push_back(std::move(entry));
    }
    return contents;
}

std::optional<std::string> SelectionReader::readText(xcb_atom_t selection, xcb_timestamp_t time,
                                                     Clock::time_point deadline) {
    for (const char* name : {"UTF8_STRING", "text/plain;charset=utf-8"}) {
        if (auto data = read(selection, connection_.atom(name), time, deadline)) {
            return std::move(data->bytes);
        }
    }
    if (auto data = read(selection, XCB_ATOM_STRING, time, deadline)) {
        return latin1ToUtf8(data->bytes);
    }
    return std::nullopt;
}

} // namespace sorviken::desktop::x11
