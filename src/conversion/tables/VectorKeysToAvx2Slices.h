#pragma once

// Vector keys -> AVX2 slices: the vector keys' tables and the byte tables
// kept as slices of differences, which AVX2 looks up sixteen entries at a
// time (see README.md). Plain data; kernels/avx2/ holds the code.

#include "Direction.h"
#include "Utf16ToVectorKeys.h"
#include "Utf8.h"
#include "WalkToWindows1251Bytes.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace sorviken::avx2 {

using Byte = std::uint8_t;

// A table of 256 bytes, kept as what its entries differ by from the index,
// in slices of sixteen: only the slices where some entry differs are kept,
// and most do not differ.
struct SliceDeltas {
    int count = 0;
    std::array<Byte, 16> start{}; // the first index of each slice kept
    std::array<std::array<Byte, 16>, 16> delta{};
};

// `deltaOf(index)` is the entry less its default.
template <typename DeltaOf> constexpr SliceDeltas sliceDeltas(DeltaOf deltaOf) {
    SliceDeltas deltas;
    for (int slice = 0; slice < 16; ++slice) {
        bool differs = false;
        for (int i = 0; i < 16; ++i) {
            const Byte d = deltaOf(16 * slice + i);
            deltas.delta[deltas.count][i] = d;
            differs |= d != 0;
        }
        if (differs) {
            deltas.start[deltas.count++] = static_cast<Byte>(16 * slice);
        }
    }
    return deltas;
}

// A table of 128 entries, looked up by an index below 0x80, kept from the
// first slice of sixteen entries with a change to the last slice, each
// slice as the exclusive or of its entries with those of the slice before.
// Subtracting a slice's start from the index leaves an offset with its top
// bit set below the slice, so a byte shuffle gives zero there; at and above
// it, the slice's entries. The entries of the slices at and below the
// index's own add up by exclusive or to its entry.
struct SliceChain {
    int first = 8; // no slice when 8
    std::array<std::array<Byte, 16>, 8> telescoped{};
};

// `entryOf(index)` for the indexes 0..0x7F.
template <typename EntryOf> constexpr SliceChain sliceChain(EntryOf entryOf) {
    SliceChain chain;
    for (int index = 0; index < 0x80; ++index) {
        if (entryOf(index) != 0) {
            chain.first = index / 16;
            break;
        }
    }
    for (int slice = chain.first; slice < 8; ++slice) {
        for (int i = 0; i < 16; ++i) {
            const int index = 16 * slice + i;
            const int below = slice == chain.first ? 0 : entryOf(index - 16);
            chain.telescoped[slice - chain.first][i] = static_cast<Byte>(entryOf(index) ^ below);
        }
    }
    return chain;
}

// Each key's converted key, as its difference from the key: one chain for
// the ASCII keys (index = key), one for the pair keys, indexed from the top
// down (index = 0xFF - key), since their changes lie in the low keys.
struct KeyChains {
    SliceChain ascii;
    SliceChain pairs;
};

inline constexpr auto kKeyChains = forEachDirection([](Direction d) {
    const KeyConversion& conversion = kKeyConversions[directionIndex(d)];
    const auto delta = [&conversion](int key) { return conversion.convertedKey[key] ^ key; };
    return KeyChains{.ascii = sliceChain([&](int index) { return delta(index); }),
                     .pairs = sliceChain([&](int index) { return delta(0xFF - index); })};
});

// Each Windows-1251 byte's converted byte.
inline constexpr auto kWindows1251Deltas = forEachDirection([](Direction d) {
    const ByteTable& table = byteTable(d);
    return sliceDeltas([&table](int byte) { return static_cast<Byte>(table[byte] ^ byte); });
});

} // namespace sorviken::avx2
