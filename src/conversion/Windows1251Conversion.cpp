#include "Windows1251Conversion.h"

#include "ByteTables.h"

#include <cstdint>

namespace sorviken {

void convertWindows1251(Direction direction, std::span<char> text, CodePath path) {
    if (direction == Direction::None) {
        return;
    }
    auto* p = reinterpret_cast<std::uint8_t*>(text.data());
    auto* end = p + text.size();
    p = convertWindows1251Vectors(vectorCodeFor(path), direction, p, end);
    const ByteTable& table = byteTable(direction);
    for (; p < end; ++p) {
        *p = table[*p];
    }
}

} // namespace sorviken
