#pragma once

// One connection to the X server for the selection work: the default
// screen's root, a small unmapped window of our own that requests and
// receives selections, interned atoms, and waiting for events with a
// deadline while the selections we own keep being served.

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace sorviken::desktop::x11 {

using Clock = std::chrono::steady_clock;

template <typename Reply> using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> ReplyPointer<Reply> takeReply(Reply* reply) {
    return ReplyPointer<Reply>(reply, &std::free);
}

using EventPointer = ReplyPointer<xcb_generic_event_t>;

// A program as programOf() names it; compare, never take apart.
using ProgramId = std::uint64_t;

// Something that wants every event the connection reads, e.g. a selection
// we own, which must answer requests whatever else is being waited for.
class EventHandler {
public:
    virtual ~EventHandler() = default;
    // True when the event was this handler's and needs nobody else.
    virtual bool handleEvent(const xcb_generic_event_t& event) = 0;
};

class XConnection {
public:
    // Connects to $DISPLAY; check connected() before anything else.
    XConnection();
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    bool connected() const { return connection_ != nullptr; }
    bool broken() const { return xcb_connection_has_error(connection_) != 0; }
    xcb_connection_t* get() const { return connection_; }
    xcb_window_t root() const { return root_; }
    xcb_window_t window() const { return window_; }

    // Interned once per name: the selection work asks for the same few
    // atoms for every target it reads or serves.
    xcb_atom_t atom(const std::string& name);

    // The client that created a window, as the part of the window's id that
    // the server gives each client; two windows of one program compare
    // equal, e.g. its toplevel and the hidden window its toolkit uses to
    // request selections.
    std::uint32_t clientOf(xcb_window_t window) const { return window & ~resourceIdMask_; }

    // The program that created a window: its process, where the server
    // knows it (the X-Resource extension, for local clients), else its
    // client. A program may hold several connections: LibreOffice owns and
    // fetches selections through a connection of its own, apart from the
    // one of its windows, and both belong to the program told to copy.
    ProgramId programOf(xcb_window_t window);

    // The server's current time, read from a property change on our window;
    // selections are owned and requested with a real timestamp.
    xcb_timestamp_t serverTime();

    // The window that owns the selection now; XCB_NONE where none does, or
    // the server did not answer.
    xcb_window_t selectionOwner(xcb_atom_t selection);

    void addHandler(EventHandler* handler);
    void removeHandler(EventHandler* handler);

    // A descriptor that ends every wait early once it is readable, e.g. a
    // pipe of messages that the waiting code must answer as well; -1: none.
    void setWakeDescriptor(int descriptor) { wakeDescriptor_ = descriptor; }
    bool woken() const;

    // Reads events until `wanted` returns true after one (true), or the
    // deadline passes, the connection breaks or the wake descriptor is
    // readable (false). Every event goes to the handlers first, then to
    // `wanted`.
    bool waitFor(Clock::time_point deadline,
                 const std::function<bool(const xcb_generic_event_t&)>& wanted);

    void flush() { xcb_flush(connection_); }

    // The largest property, in bytes, that one request may carry.
    std::size_t maximumPropertyBytes() const { return maximumPropertyBytes_; }

private:
    EventPointer nextEvent(Clock::time_point deadline);

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
    xcb_window_t window_ = XCB_NONE;
    std::size_t maximumPropertyBytes_ = 0;
    std::uint32_t resourceIdMask_ = 0;
    int wakeDescriptor_ = -1;
    std::unordered_map<std::string, xcb_atom_t> atoms_;
    std::unordered_map<std::uint32_t, ProgramId> programs_; // by client
    std::vector<EventHandler*> handlers_;
};

// The type of an event without the bit that marks events sent by clients.
inline std::uint8_t eventType(const xcb_generic_event_t& event) {
    return event.response_type & 0x7F;
}

} // namespace sorviken::desktop::x11
