#include "UnicodeConversion.h"

namespace sorviken {

void convertUtf16(Direction direction, std::span<char16_t> text) {
    if (direction == Direction::None) {
        return;
    }
    const auto& masks = kUtf16Tables.xorMask[directionIndex(direction)];
    const auto& pageOf = kUtf16Tables.pageOf;
    for (char16_t& c : text) {
        c = static_cast<char16_t>(c ^ masks[pageOf[c >> 8]][c & 0xFF]);
    }
}

} // namespace sorviken
