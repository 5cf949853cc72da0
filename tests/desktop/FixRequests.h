#pragma once

// The fix requests the desktop tests ask with: the automatic direction, as
// the hotkey asks by default, or one direction given.

#include "FixConversion.h"

#include <optional>

namespace sorviken::desktop {

inline FixRequest automatic() {
    return FixRequest{};
}

inline FixRequest inDirection(Direction direction) {
    return FixRequest{direction, false, std::nullopt, false};
}

} // namespace sorviken::desktop
