#pragma once

// Reads selections as a requestor does (ICCCM): ConvertSelection into a
// property of our window, then the property, in increments (INCR) when the
// owner sends it in parts.

#include "SelectionContents.h"
#include "XConnection.h"

#include <optional>
#include <string>

namespace sorviken::desktop::x11 {

class SelectionReader {
public:
    explicit SelectionReader(XConnection& connection);

    // The selection's data for one target, or none when the owner refuses
    // it, has gone, or does not answer by the deadline.
    std::optional<SelectionData> read(xcb_atom_t selection, xcb_atom_t target, xcb_timestamp_t time,
                                      Clock::time_point deadline);

    // Every target the selection's owner offers, each read in turn, so the
    // selection can be served again exactly as it was.
    SelectionContents readAll(xcb_atom_t selection, xcb_timestamp_t time,
                              Clock::time_point deadline);

    // The selection as UTF-8 text, from the first text target it answers.
    std::optional<std::string> readText(xcb_atom_t selection, xcb_timestamp_t time,
                                        Clock::time_point deadline);

    // Targets that stand for the owner's protocol rather than for data.
    bool isProtocolTarget(xcb_atom_t target);

private:
    std::optional<SelectionData> readProperty(bool deleteIt);
    std::optional<SelectionData> readIncrementally(Clock::time_point deadline);

    XConnection& connection_;
    xcb_atom_t property_;
    xcb_atom_t incr_;
};

} // namespace sorviken::desktop::x11
