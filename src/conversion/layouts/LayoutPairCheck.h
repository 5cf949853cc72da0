#pragma once

// Whether a layout pair can convert at all, checked before any text is
// read, so that a pair that cannot is refused with its reason and nothing
// is converted by it.

#include "LayoutPair.h"

#include <string>

namespace sorviken {

namespace layout_check {

constexpr bool isLatinLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

} // namespace layout_check

// Empty when the pair converts; otherwise why not, as a sentence without
// its full stop. A pair converts when some key gives a character on both
// layouts, one of the two has Latin letters (this program is for the
// layouts a user switches between to write in another script, and the
// keys of two layouts without Latin letters are not what a user mistypes
// as one another), and some key gives something else on the other layout.
inline std::string layoutPairProblem(const LayoutPair& pair) {
    bool matched = false;
    bool latinTyped = false;
    bool latinMeant = false;
    bool differs = false;
    for (const KeyCharacters& key : pair.keys) {
        for (std::size_t level = 0; level < kLayoutLevels; ++level) {
            latinTyped = latinTyped || layout_check::isLatinLetter(key.typed[level]);
            latinMeant = latinMeant || layout_check::isLatinLetter(key.meant[level]);
            if (key.typed[level] != 0 && key.meant[level] != 0) {
                matched = true;
                differs = differs || key.typed[level] != key.meant[level];
            }
        }
    }
    const std::string both = pair.typedOn.name + " and " + pair.meant.name;
    if (!matched) {
        return "no key gives a character on both " + both + ", so no key can be matched";
    }
    if (!latinTyped && !latinMeant) {
        return "neither " + pair.typedOn.name + " nor " + pair.meant.name +
               " has Latin letters: a pair is a layout with Latin letters and one without, "
               "or two Latin ones";
    }
    if (!differs) {
        return both + " give the same characters on every key, so nothing would change";
    }
    return {};
}

} // namespace sorviken
