#pragma once

// What a selection offers, as its owner answered: the list of targets in
// the owner's order and, for each target that could be read, the data with
// its type and format, byte for byte. Enough to serve it again unchanged.

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sorviken::desktop::x11 {

struct SelectionData {
    xcb_atom_t type = XCB_ATOM_NONE;
    std::uint8_t format = 8; // bits per item: 8, 16 or 32
    std::string bytes;
};

struct SelectionTarget {
    xcb_atom_t target = XCB_ATOM_NONE;
    std::optional<SelectionData> data; // none: the owner refused it
};

struct SelectionContents {
    bool owned = false; // false: the selection had no owner at all
    std::vector<SelectionTarget> targets;

    const SelectionTarget* find(xcb_atom_t target) const {
        for (const auto& entry : targets) {
            if (entry.target == target) {
                return &entry;
            }
        }
        return nullptr;
    }
};

} // namespace sorviken::desktop::x11
