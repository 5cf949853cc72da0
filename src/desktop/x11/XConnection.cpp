#include "XConnection.h"

#include <xcb/res.h>

#include <algorithm>
#include <poll.h>

namespace sorviken::desktop::x11 {

XConnection::XConnection() {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns an object even on failure, and it must still be disconnected;
    // connection_ stays null, which connected() reports.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    connection_ = connection;
    resourceIdMask_ = xcb_get_setup(connection_)->resource_id_mask;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    root_ = screens.data->root;

    window_ = xcb_generate_id(connection_);
    // Without this mask the server would not send the window the PropertyNotify events that
    // serverTime and incremental reads wait for.
    const std::uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, root_, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screens.data->root_visual, XCB_CW_EVENT_MASK,
                      &eventMask);
    // The request length counts four-byte units, and a ChangeProperty
    // request has a header of its own; keep well below the limit.
    maximumPropertyBytes_ = std::min<std::size_t>(
        std::size_t{xcb_get_maximum_request_length(connection_)} * 4 / 2, 1 << 20);
    xcb_flush(connection_);
}

XConnection::~XConnection() {
    if (connection_ != nullptr) {
        xcb_disconnect(connection_);
    }
}

xcb_atom_t XConnection::atom(const std::string& name) {
    if (const auto known = atoms_.find(name); known != atoms_.end()) {
        return known->second;
    }
    auto reply = takeReply(xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr));
    // A failure is not cached, so the next call asks the server again.
    if (!reply) {
        return XCB_ATOM_NONE;
    }
    atoms_.emplace(name, reply->atom);
    return reply->atom;
}

ProgramId XConnection::programOf(xcb_window_t window) {
    const std::uint32_t client = clientOf(window);
    if (const auto known = programs_.find(client); known != programs_.end()) {
        return known->second;
    }
    // Clients apart from processes: a process number is below 2^32.
    ProgramId program = (ProgramId{1} << 32) | client;
    const xcb_query_extension_reply_t* resources = xcb_get_extension_data(connection_, &xcb_res_id);
    if (resources != nullptr && resources->present) {
        // Asked for the process alone: every value answered is its number.
        const xcb_res_client_id_spec_t processOfWindow{window,
                                                       XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
        auto reply = takeReply(xcb_res_query_client_ids_reply(
            connection_, xcb_res_query_client_ids(connection_, 1, &processOfWindow), nullptr));
        if (reply) {
            for (auto ids = xcb_res_query_client_ids_ids_iterator(reply.get()); ids.rem > 0;
                 xcb_res_client_id_value_next(&ids)) {
                if (ids.data->length == 4) {
                    program = *xcb_res_client_id_value_value(ids.data);
                }
            }
        }
    }
    programs_.emplace(client, program);
    return program;
}

xcb_window_t XConnection::selectionOwner(xcb_atom_t selection) {
    auto reply = takeReply(
        xcb_get_selection_owner_reply(get(), xcb_get_selection_owner(get(), selection), nullptr));
    return reply ? reply->owner : xcb_window_t{XCB_NONE};
}

xcb_timestamp_t XConnection::serverTime() {
    const xcb_atom_t property = atom("_SORVIKEN_TIME");
    // Appending zero bytes leaves the value as it is but still raises a PropertyNotify, which
    // carries the server's time. If none comes within 2 s, or the wait ends early, the result is
    // XCB_CURRENT_TIME.
    xcb_change_property(connection_, XCB_PROP_MODE_APPEND, window_, property, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    xcb_flush(connection_);
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    waitFor(Clock::now() + std::chrono::seconds(2), [&](const xcb_generic_event_t& event) {
        if (eventType(event) != XCB_PROPERTY_NOTIFY) {
            return false;
        }
        const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (notify.window != window_ || notify.atom != property) {
            return false;
        }
        time = notify.time;
        return true;
    });
    return time;
}

// The pointer is not owned: a handler must be removed before it is destroyed, as waitFor calls
// through it.
void XConnection::addHandler(EventHandler* handler) {
    handlers_.push_back(handler);
}

void XConnection::removeHandler(EventHandler* handler) {
    std::erase(handlers_, handler);
}

bool XConnection::woken() const {
    if (wakeDescriptor_ < 0) {
        return false;
    }
    // A zero timeout only looks: nothing is read, so the descriptor stays readable until its own
    // reader drains it.
    pollfd descriptor{wakeDescriptor_, POLLIN, 0};
    return poll(&descriptor, 1, 0) > 0;
}

EventPointer XConnection::nextEvent(Clock::time_point deadline) {
    for (;;) {
        // XCB may already hold events in its queue, where poll does not see them, so the queue is
        // asked first. Events there are returned even after the deadline.
        if (auto* event = xcb_poll_for_event(connection_)) {
            return EventPointer(event, &std::free);
        }
        if (broken()) {
            return EventPointer(nullptr, &std::free);
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // Whole milliseconds count: 0.9 ms left becomes 0 and ends the wait.
        if (left <= 0) {
            return EventPointer(nullptr, &std::free);
        }
        pollfd descriptors[2] = {{xcb_get_file_descriptor(connection_), POLLIN, 0},
                                 {wakeDescriptor_, POLLIN, 0}};
        const nfds_t count = wakeDescriptor_ >= 0 ? 2 : 1;
        // With 2500 ms left, quiet rounds last 1000, 1000 and about 500 ms. The cap also keeps a
        // far deadline within poll's int.
        poll(descriptors, count, static_cast<int>(std::min<long long>(left, 1000)));
        if (count == 2 && (descriptors[1].revents & POLLNVAL) != 0) {
            // A wake descriptor closed under us would end every wait at once,
            // and a caller that waits on would never block again.
            wakeDescriptor_ = -1;
        } else if (count == 2 && descriptors[1].revents != 0) {
            return EventPointer(nullptr, &std::free);
        }
    }
}

bool XConnection::waitFor(Clock::time_point deadline,
                          const std::function<bool(const xcb_generic_event_t&)>& wanted) {
    // Requests still in the output buffer would otherwise stay unsent while their answers are
    // waited for.
    xcb_flush(connection_);
    for (;;) {
        EventPointer event = nextEvent(deadline);
        if (!event) {
            return false;
        }
        // A copy: a handler may remove itself while handling.
        const auto handlers = handlers_;
        for (EventHandler* handler : handlers) {
            if (handler->handleEvent(*event)) {
                break;
            }
        }
        // Sends what the handlers have queued before the next wait can block.
        xcb_flush(connection_);
        // Asked also after an event a handler took: what is waited for may
        // be the state that the handler changed.
        if (wanted && wanted(*event)) {
            return true;
        }
    }
}

} // namespace sorviken::desktop::x11
