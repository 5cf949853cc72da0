#pragma once

// The definition of the conversion of one character by a layout pair, the
// same plain walk as the designed pair's (KeyWalk.h): the keys in order,
// each level 1 then level 2, and the first whose character on the layout
// typed on is this one gives the character meant. A key that gives no
// character on one of the two layouts, at that level, is no match. Without
// a match the character stays. No case folding: each level holds its own
// capital. The fast paths (LayoutConversion.h) are derived from this walk
// and tested against it.

#include "LayoutPair.h"

#include <span>

namespace sorviken {

constexpr char32_t convertByLayoutWalk(std::span<const KeyCharacters> keys, char32_t c) {
    for (const KeyCharacters& key : keys) {
        for (std::size_t level = 0; level < kLayoutLevels; ++level) {
            if (key.typed[level] == c && key.typed[level] != 0 && key.meant[level] != 0) {
                return key.meant[level];
            }
        }
    }
    return c;
}

} // namespace sorviken
