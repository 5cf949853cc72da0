/*
 * Converts each UTF-16 unit without looking at its neighbours; None returns before the loop.
 */
#include "UnicodeConversion.h"

namespace sorviken {

void convertUtf16(Direction direction, std::span<char16_t> text) {
    if (direction == Direction::None) {
        return;
    }
    for (char16_t& c : text) {
        c = convertUtf16Unit(direction, c);
    }
}

} // namespace sorviken
