/*
 * Converts text in place, as many bytes as the kernel takes first, the rest through the byte
 * table.
 */
#include "Windows1251Conversion.h"

#include "WalkToWindows1251Bytes.h"

#include <cstdint>

namespace sorviken {

void convertWindows1251(Direction direction, std::span<char> text,
                        const Implementation& implementation) {
    if (direction == Direction::None) {
        return;
    }
    auto* p = reinterpret_cast<std::uint8_t*>(text.data());
    auto* end = p + text.size();
    if (implementation.windows1251 != nullptr && implementation.supported()) {
        p = implementation.windows1251(direction, p, end);
    }
    const ByteTable& table = byteTable(direction);
    // Of 70 bytes, a kernel with blocks of 32 leaves the last 6 to this loop; without a kernel, it
    // converts all 70.
    for (; p < end; ++p) {
        *p = table[*p];
    }
}

} // namespace sorviken
