#pragma once

// The walk -> Windows-1251 byte tables: one table of 256 bytes per
// direction, filled at compile time by running the walk (KeyWalk.h) over
// every Windows-1251 byte. Every other table is derived from these (see
// README.md).

#include "Direction.h"
#include "KeyWalk.h"

#include <array>
#include <cstdint>

namespace sorviken {

using ByteTable = std::array<std::uint8_t, 256>;

constexpr ByteTable buildByteTable(Direction direction) {
    ByteTable table{};
    for (int byte = 0; byte < 256; ++byte) {
        table[byte] = convertByteByWalk(direction, static_cast<std::uint8_t>(byte));
    }
    return table;
}

inline constexpr auto kByteTables = forEachDirection(buildByteTable);

constexpr const ByteTable& byteTable(Direction direction) {
    return kByteTables[directionIndex(direction)];
}

} // namespace sorviken
