/*
 * Wraps one X connection for programs that run a single event loop: setup, atom lookup, a hidden
 * window, and waiting for events with a deadline. Requests are buffered until a flush, which
 * nextEvent() does before it waits. Atom lookups block for a reply, and events that arrive
 * meanwhile stay queued for nextEvent(). A failed or broken connection ends the program instead of
 * being reported to the caller.
 */
#include "Xcb.h"

#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <thread>

namespace fakes {

Connection::Connection() {
    int screenNumber = 0;
    connection_ = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection_)) {
        std::fprintf(stderr, "cannot connect to the X display\n");
        std::exit(2);
    }
    auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber; ++i) {
        xcb_screen_next(&roots);
    }
    screen_ = roots.data;
    // Half the request limit leaves room for the request's own header, and
    // a quarter of a megabyte is what common toolkits send in one part.
    maximumPropertyBytes_ = std::min<std::size_t>(
        std::size_t{xcb_get_maximum_request_length(connection_)} * 2, 1 << 18);
}

Connection::~Connection() {
    xcb_disconnect(connection_);
}

// The first lookup of a name costs a round trip and creates the atom if needed; later ones come
// from the map. A failed lookup is remembered as None.
xcb_atom_t Connection::atom(const std::string& name) {
    if (auto known = atoms_.find(name); known != atoms_.end()) {
        return known->second;
    }
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
        nullptr));
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    atoms_[name] = atom;
    return atom;
}

std::string Connection::atomName(xcb_atom_t atom) {
    Reply<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atom), nullptr));
    if (!reply) {
        return "(atom " + std::to_string(atom) + ")";
    }
    // The name in the reply has no terminating zero, so its length must be passed.
    return std::string(xcb_get_atom_name_name(reply.get()),
                       static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get())));
}

xcb_window_t Connection::createHiddenWindow() {
    const xcb_window_t window = xcb_generate_id(connection_);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // An input-only window must have depth and border width zero. The request is merely buffered
    // here and goes out with a later flush.
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen_->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    return window;
}

Event Connection::nextEvent(Milliseconds limit) {
    // Adding the maximum duration to the current time would overflow, so no limit gets a deadline
    // of its own.
    const auto deadline = limit == Milliseconds::max()
                              ? std::chrono::steady_clock::time_point::max()
                              : std::chrono::steady_clock::now() + limit;
    for (;;) {
        xcb_flush(connection_);
        // The queue is checked before sleeping: an event read along with an earlier reply is
        // already in memory, and poll() would not wake for it.
        if (Event event{xcb_poll_for_event(connection_)}) {
            return event;
        }
        if (xcb_connection_has_error(connection_)) {
            std::fprintf(stderr, "the X connection broke\n");
            std::exit(3);
        }
        int wait = -1;
        if (deadline != std::chrono::steady_clock::time_point::max()) {
            const auto left = std::chrono::duration_cast<Milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return nullptr;
            }
            // The cast drops fractions, so 2.7 ms left becomes 2, and one more keeps poll() from
            // waking too early.
            wait = static_cast<int>(left.count()) + 1;
        }
        pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
        // The result is not needed: after data, a timeout or a signal, the loop checks events and
        // deadline again.
        poll(&descriptor, 1, wait);
    }
}

void stayBusy(Milliseconds duration) {
    if (duration.count() > 0) {
        std::this_thread::sleep_for(duration);
    }
}

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

Milliseconds parseMilliseconds(const std::string& option, const std::string& text) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Empty text needs its own test, since strtol() would give 0 with `end` at the terminator.
    // "250ms" is rejected because `end` stops at the "m".
    if (text.empty() || *end != '\0' || value < 0) {
        std::fprintf(stderr, "%s takes milliseconds, not '%s'\n", option.c_str(), text.c_str());
        std::exit(2);
    }
    return Milliseconds(value);
}

} // namespace fakes
