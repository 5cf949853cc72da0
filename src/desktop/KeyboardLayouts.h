#pragma once

// What the layout switch needs of a window system: the session's keyboard
// layouts with the active one, and making another one active. Each window
// system implements it beside its fix (x11/, wayland/); neither call may
// wait long, since a fix that has already succeeded waits on it.

#include "LayoutChoice.h"

#include <cstddef>
#include <optional>

namespace sorviken::desktop {

class KeyboardLayouts {
public:
    virtual ~KeyboardLayouts() = default;

    // None where the session's layouts cannot be read.
    virtual std::optional<SessionLayouts> read() = 0;
    // False where the session refused, or did not answer in time.
    virtual bool activate(std::size_t index) = 0;
};

} // namespace sorviken::desktop
