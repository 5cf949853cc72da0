#pragma once

// Watches one selection for a new owner from one program (XFixes), as an
// event handler of the connection: the change is seen whatever the
// connection waits for meanwhile, e.g. the server time for a ping.

#include "XConnection.h"

#include <cstdint>
#include <optional>

namespace sorviken::desktop::x11 {

class OwnerChangeWatch : public EventHandler {
public:
    // `program`: the program whose taking of the selection counts
    // (XConnection::programOf); a clipboard manager may take it meanwhile.
    OwnerChangeWatch(XConnection& connection, xcb_atom_t selection, ProgramId program);
    ~OwnerChangeWatch() override;
    OwnerChangeWatch(const OwnerChangeWatch&) = delete;
    OwnerChangeWatch& operator=(const OwnerChangeWatch&) = delete;

    // When the program took the selection last, and first, by the time it
    // gave; none yet. And how often it has taken it.
    std::optional<xcb_timestamp_t> takenAt() const { return takenAt_; }
    std::optional<xcb_timestamp_t> firstTakenAt() const { return firstTakenAt_; }
    int changes() const { return changes_; }

    bool handleEvent(const xcb_generic_event_t& event) override;

private:
    XConnection& connection_;
    xcb_atom_t selection_;
    ProgramId program_;
    std::uint8_t notifyType_;
    std::optional<xcb_timestamp_t> takenAt_;
    std::optional<xcb_timestamp_t> firstTakenAt_;
    int changes_ = 0;
};

} // namespace sorviken::desktop::x11
