#pragma once

// Windows-1251 byte tables -> UTF-16 pages: the conversion of every UTF-16
// code unit, derived from the byte tables (see README.md).

#include "Direction.h"
#include "WalkToWindows1251Bytes.h"
#include "Windows1251.h"

#include <array>
#include <cstdint>

namespace sorviken {

// The fast path for the Basic Multilingual Plane, derived from the byte
// tables: the code unit is split into a 256-unit page and an offset; pages
// that hold no Windows-1251 character share page 0 of zeros, and the entry
// is XORed into the code unit, so an unchanged unit costs one load of zero.
struct Utf16Tables {
    static constexpr int kMaxPages = 8;
    std::array<std::uint8_t, 256> pageOf{};
    std::array<std::array<std::array<char16_t, 256>, kMaxPages>, kAllDirections.size()> xorMask{};
    int pageCount = 1;
};

constexpr Utf16Tables buildUtf16Tables() {
    Utf16Tables tables;
    for (int byte = 0; byte < 256; ++byte) {
        const auto c = fromWindows1251(static_cast<std::uint8_t>(byte));
        if (!c) {
            continue;
        }
        const int high = *c >> 8;
        if (tables.pageOf[high] == 0) {
            tables.pageOf[high] = static_cast<std::uint8_t>(tables.pageCount++);
        }
        const int page = tables.pageOf[high];
        for (Direction d : kAllDirections) {
            const auto out = fromWindows1251(byteTable(d)[byte]);
            const char16_t result = out ? *out : *c;
            tables.xorMask[directionIndex(d)][page][*c & 0xFF] = static_cast<char16_t>(result ^ *c);
        }
    }
    return tables;
}

inline constexpr Utf16Tables kUtf16Tables = buildUtf16Tables();
static_assert(kUtf16Tables.pageCount <= Utf16Tables::kMaxPages);

constexpr char16_t convertUtf16Unit(Direction direction, char16_t c) {
    const auto& masks = kUtf16Tables.xorMask[directionIndex(direction)];
    return static_cast<char16_t>(c ^ masks[kUtf16Tables.pageOf[c >> 8]][c & 0xFF]);
}

} // namespace sorviken
