#pragma once

// The names of a selection's targets that are part of the X11 selection
// protocol, not data: a saved clipboard keeps none of them, and asking an
// owner for one may never be answered (GTK 3 leaves SAVE_TARGETS alone).
// Wayland programs meet them too, where the compositor bridges an X11
// program's clipboard with every target it lists.

#include <algorithm>
#include <array>
#include <string_view>

namespace sorviken::desktop {

inline constexpr std::array<std::string_view, 7> kProtocolTargets = {
    "TARGETS", "MULTIPLE",         "TIMESTAMP",      "SAVE_TARGETS",
    "DELETE",  "INSERT_SELECTION", "INSERT_PROPERTY"};

inline bool isProtocolTarget(std::string_view name) {
    return std::ranges::find(kProtocolTargets, name) != kProtocolTargets.end();
}

} // namespace sorviken::desktop
