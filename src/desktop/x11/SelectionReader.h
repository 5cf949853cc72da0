#pragma once

// Reads selections as a requestor does (ICCCM): ConvertSelection into a
// property of our window, then the property, in increments (INCR) when the
// owner sends it in parts. Every request has a deadline of its own, and a
// request that was given up on leaves its property behind for good: the
// owner's late answer lands there and is never taken for a later request's.

#include "SelectionContents.h"
#include "XConnection.h"

#include <chrono>
#include <optional>
#include <string>

namespace sorviken::desktop::x11 {

enum class Answer {
    Given,   // the data arrived
    Refused, // the owner said it cannot convert to that target
    Late,    // no answer, or not all of it, by the deadline; or the owner went
};

struct SelectionRead {
    Answer answer = Answer::Late;
    std::optional<SelectionData> data; // with Given
};

// A selection set aside: what its owner offered, and whether every data
// target could be read in time. An incomplete one cannot be put back whole.
struct SavedSelection {
    SelectionContents contents;
    bool complete = true; // false: some target came too late
};

class SelectionReader {
public:
    explicit SelectionReader(XConnection& connection);

    SelectionRead read(xcb_atom_t selection, xcb_atom_t target, xcb_timestamp_t time,
                       Clock::time_point deadline);

    // Every target the selection's owner offers, each read in turn with a
    // time limit of its own, so the selection can be served again exactly
    // as it was.
    SavedSelection readAll(xcb_atom_t selection, xcb_timestamp_t time,
                           std::chrono::milliseconds perTarget);

    // The selection as UTF-8 text, from the first text target it answers.
    std::optional<std::string> readText(xcb_atom_t selection, xcb_timestamp_t time,
                                        std::chrono::milliseconds perTarget);

    // Targets that stand for the owner's protocol rather than for data.
    bool isProtocolTarget(xcb_atom_t target) const;

private:
    xcb_atom_t property();
    void nudge(xcb_window_t owner);
    std::optional<SelectionData> readProperty(xcb_atom_t property);
    SelectionRead readIncrementally(xcb_atom_t property, Clock::time_point deadline);

    XConnection& connection_;
    // Requests given up on so far: each one's property is left to its owner.
    unsigned abandonedProperties_ = 0;
    xcb_atom_t incr_;
    std::vector<xcb_atom_t> protocolTargets_;
};

} // namespace sorviken::desktop::x11
