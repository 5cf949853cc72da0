#pragma once

// The tables of the AVX2 path, filled at compile time: the conversion
// tables as slices of differences, and the shuffle patterns that pack the
// output. Plain data; Avx2Path.cpp holds the code that uses them.

#include "ByteTables.h"
#include "Direction.h"
#include "Utf8.h"
#include "VectorTables.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace sorviken::avx2 {

using Byte = std::uint8_t;

// Tables of 256 bytes looked up by one index, each table kept as what its
// entries differ by from a default, in slices of sixteen: only the slices
// where some table differs are kept, and most do not differ.
template <int Tables> struct SliceDeltas {
    int count = 0;
    std::array<Byte, 16> start{}; // the first index of each slice kept
    std::array<std::array<std::array<Byte, 16>, Tables>, 16> delta{};
};

// `deltaOf(table, index)` is the entry less its default.
template <int Tables, typename DeltaOf> constexpr SliceDeltas<Tables> sliceDeltas(DeltaOf deltaOf) {
    SliceDeltas<Tables> deltas;
    for (int slice = 0; slice < 16; ++slice) {
        bool differs = false;
        for (int t = 0; t < Tables; ++t) {
            for (int i = 0; i < 16; ++i) {
                const Byte d = deltaOf(t, 16 * slice + i);
                deltas.delta[deltas.count][t][i] = d;
                differs |= d != 0;
            }
        }
        if (differs) {
            deltas.start[deltas.count++] = static_cast<Byte>(16 * slice);
        }
    }
    return deltas;
}

// What the block holds for a key's character as it is, which is what the
// kernel starts from: its first UTF-8 byte (an ASCII key's own, or a pair's
// lead), and its last one, at the key's own place (the ASCII byte again, or
// the pair's continuation byte).
constexpr Byte unchangedFirstByte(int key) {
    char bytes[kMaxUtf8SequenceLength] = {};
    writeUtf8(vectorKeyCharacter(key), bytes);
    return static_cast<Byte>(bytes[0]);
}
constexpr Byte unchangedSecondByte(int key) {
    char bytes[kMaxUtf8SequenceLength] = {};
    const std::size_t length = writeUtf8(vectorKeyCharacter(key), bytes);
    return static_cast<Byte>(bytes[length - 1]);
}

// The first and second UTF-8 bytes of each key's converted character. A
// second byte counts only after a first one from 0x80 up; elsewhere the
// entry is taken to be the default, which makes no difference.
inline constexpr auto kUtf8Deltas = [] {
    std::array<SliceDeltas<2>, kAllDirections.size()> all{};
    for (Direction d : kAllDirections) {
        const VectorTable& table = kVectorTables[directionIndex(d)];
        all[directionIndex(d)] = sliceDeltas<2>([&table](int t, int key) {
            const Byte first = table.firstByte[key];
            if (t == 0) {
                return static_cast<Byte>(first ^ unchangedFirstByte(key));
            }
            return first < 0x80
                       ? Byte{0}
                       : static_cast<Byte>(table.secondByte[key] ^ unchangedSecondByte(key));
        });
    }
    return all;
}();

// Each Windows-1251 byte's converted byte.
inline constexpr auto kWindows1251Deltas = [] {
    std::array<SliceDeltas<1>, kAllDirections.size()> all{};
    for (Direction d : kAllDirections) {
        const ByteTable& table = byteTable(d);
        all[directionIndex(d)] = sliceDeltas<1>(
            [&table](int, int byte) { return static_cast<Byte>(table[byte] ^ byte); });
    }
    return all;
}();

// The output is packed through tables of byte shuffle patterns; a pattern
// byte of 0x80 gives a zero byte, beyond what counts.
constexpr std::uint64_t kUnusedPatternBytes = 0x8080808080808080ull;

// Patterns of eight bytes, each also as it picks from the high half of a
// register (eight further on; a zero byte stays one).
struct PickPatterns {
    std::array<std::uint64_t, 256> low{};
    std::array<std::uint64_t, 256> high{};
};

// For each index of eight bits, the pattern that picks, in order, those of
// eight bytes whose bit the index has: byte c goes with bit bitOfByte[c].
constexpr PickPatterns picking(const std::array<unsigned, 8>& bitOfByte) {
    PickPatterns patterns;
    for (unsigned index = 0; index < 256; ++index) {
        std::uint64_t pattern = kUnusedPatternBytes;
        unsigned count = 0;
        for (unsigned c = 0; c < 8; ++c) {
            if (index >> bitOfByte[c] & 1) {
                pattern &= ~(std::uint64_t{0xFF} << (8 * count));
                pattern |= std::uint64_t{c} << (8 * count++);
            }
        }
        patterns.low[index] = pattern;
        patterns.high[index] = pattern + 0x0808080808080808ull;
    }
    return patterns;
}

// How to pack the output of four input bytes. Their output lies in eight
// bytes, first and second byte of each in turn; the index is four bits
// saying which input bytes write their first byte, and above them four
// saying which write a second one too.
constexpr PickPatterns kPackings = picking({0, 4, 1, 5, 2, 6, 3, 7});

// How to narrow eight input bytes that each write one byte or none: the
// index says which write theirs.
constexpr PickPatterns kNarrowings = picking({0, 1, 2, 3, 4, 5, 6, 7});

// How to widen the output of eight input bytes that all write their first
// byte, interleaved with their second bytes as above: the index says which
// write a second byte too.
struct Widening {
    alignas(16) std::array<std::uint8_t, 16> pattern;
};
constexpr std::array<Widening, 256> kWidenings = [] {
    std::array<Widening, 256> widenings{};
    for (unsigned index = 0; index < 256; ++index) {
        std::array<std::uint8_t, 16> pattern{};
        pattern.fill(0x80);
        unsigned count = 0;
        for (unsigned j = 0; j < 8; ++j) {
            pattern[count++] = static_cast<std::uint8_t>(2 * j);
            if (index >> j & 1) {
                pattern[count++] = static_cast<std::uint8_t>(2 * j + 1);
            }
        }
        widenings[index].pattern = pattern;
    }
    return widenings;
}();

} // namespace sorviken::avx2
