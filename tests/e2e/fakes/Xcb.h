#pragma once

// The X connection that each fake program holds: its atoms, its events with
// a time limit, and the busy sleeps that stand for a slow program.

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace fakes {

using Milliseconds = std::chrono::milliseconds;

struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;
using Event = Reply<xcb_generic_event_t>;

inline std::uint8_t eventType(const xcb_generic_event_t& event) {
    return event.response_type & 0x7f;
}

class Connection {
public:
    // Connects to $DISPLAY; exits the program with a message when it cannot.
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    xcb_connection_t* get() const { return connection_; }
    xcb_screen_t* screen() const { return screen_; }
    xcb_atom_t atom(const std::string& name);
    std::string atomName(xcb_atom_t atom);

    // A window of our own, unmapped, that receives property changes: the
    // requestor and owner window of programs without a visible window.
    xcb_window_t createHiddenWindow();

    // The next event, waiting at most `limit`; none when the time is up.
    Event nextEvent(Milliseconds limit = Milliseconds::max());

    // The largest property one request can write, in bytes.
    std::size_t maximumPropertyBytes() const { return maximumPropertyBytes_; }

    void flush() { xcb_flush(connection_); }

private:
    xcb_connection_t* connection_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
    std::size_t maximumPropertyBytes_ = 0;
    std::map<std::string, xcb_atom_t> atoms_;
};

// Sleeps without handling any event, as a busy program does.
void stayBusy(Milliseconds duration);

// Writes a line to standard output at once, for tests that read it while we run.
void say(const std::string& line);

// Parses a non-negative count of milliseconds; exits with a message on anything else.
Milliseconds parseMilliseconds(const std::string& option, const std::string& text);

} // namespace fakes
