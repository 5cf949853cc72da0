#pragma once

// Reads what another client offers as a selection: for each MIME type, a
// pipe handed to the owner through the compositor, read until the owner
// closes it. Every read has a deadline of its own: an owner that never
// writes, or never closes, holds up nothing past it.

#include "ClipboardContents.h"
#include "SelectionDevice.h"
#include "WaylandConnection.h"

#include <chrono>
#include <optional>
#include <string>

namespace sorviken::desktop::wayland {

// The bytes of one MIME type; none when they did not all come in time.
std::optional<std::string> readOffer(WaylandConnection& connection, const SelectionOffer& offer,
                                     const std::string& mimeType, Clock::time_point deadline);

// A selection set aside: every MIME type of it, and whether each could be
// read in time. An incomplete one cannot be put back whole.
struct SavedSelection {
    ClipboardContents contents;
    bool complete = true;
    // Incomplete because another offer took the selection's place while
    // it was read (a clipboard manager offering it again): read that one.
    bool replaced = false;
};

// Every MIME type of `offer` (none: an empty selection), each within
// `perType`.
SavedSelection readAll(WaylandConnection& connection, const SelectionOffer* offer,
                       std::chrono::milliseconds perType);

// The offer's text as UTF-8, from the first text type it has; none when it
// has no text or it came too late.
std::optional<std::string> readText(WaylandConnection& connection, const SelectionOffer* offer,
                                    std::chrono::milliseconds limit);

// The clipboard's text as readText reads it, from the offer that holds the
// clipboard once the read is over: a read that another offer cut short
// (a clipboard manager offering the clipboard again as its own, which
// ends the first owner's) is done again from the new one.
std::optional<std::string> readClipboardText(WaylandConnection& connection,
                                             const SelectionDevice& device,
                                             std::chrono::milliseconds limit);

} // namespace sorviken::desktop::wayland
