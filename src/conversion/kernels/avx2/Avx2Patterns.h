#pragma once

// The byte shuffle patterns with which the AVX2 kernels pack their output,
// filled at compile time. They depend on no conversion table.

#include <array>
#include <cstdint>

namespace sorviken::avx2 {

// How to pack the output of eight input bytes, each of which writes none,
// one or two bytes: their first and second bytes lie in sixteen bytes,
// first and second of each in turn. The pattern of each of the 3^8 ways is
// found by the number whose digit j in base 3 is what byte j writes, the
// sum of the base-3 numbers of two masks: which bytes write at least one,
// and which write two.
inline constexpr std::array<std::uint16_t, 256> kBase3 = [] {
    std::array<std::uint16_t, 256> numbers{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        unsigned number = 0;
        for (unsigned j = 0, power = 1; j < 8; ++j, power *= 3) {
            number += (mask >> j & 1) * power;
        }
        numbers[mask] = static_cast<std::uint16_t>(number);
    }
    return numbers;
}();

struct Packing {
    alignas(16) std::array<std::uint8_t, 16> pattern;
};

// The bytes each way writes.
inline constexpr std::array<std::uint8_t, 6561> kPackedBytes = [] {
    std::array<std::uint8_t, 6561> counts{};
    for (unsigned number = 0; number < counts.size(); ++number) {
        unsigned count = 0;
        for (unsigned digits = number, j = 0; j < 8; ++j, digits /= 3) {
            count += digits % 3;
        }
        counts[number] = static_cast<std::uint8_t>(count);
    }
    return counts;
}();

inline constexpr std::array<Packing, 6561> kPackings = [] {
    std::array<Packing, 6561> packings{};
    for (unsigned number = 0; number < packings.size(); ++number) {
        std::array<std::uint8_t, 16> pattern{};
        pattern.fill(0x80);
        unsigned count = 0;
        unsigned digits = number;
        for (unsigned j = 0; j < 8; ++j, digits /= 3) {
            const unsigned written = digits % 3;
            if (written >= 1) {
                pattern[count++] = static_cast<std::uint8_t>(2 * j);
            }
            if (written == 2) {
                pattern[count++] = static_cast<std::uint8_t>(2 * j + 1);
            }
        }
        packings[number].pattern = pattern;
    }
    return packings;
}();

// How to pack eight input bytes that each write one byte or none, kept
// where their bit of the mask is set: the byte offsets of the kept ones, in
// turn, eight bytes to each of the 256 masks, for the lower eight bytes of
// sixteen (first) and the upper eight (second).
inline constexpr std::array<std::array<std::uint64_t, 256>, 2> kKeptBytes = [] {
    std::array<std::array<std::uint64_t, 256>, 2> patterns{};
    for (unsigned upper = 0; upper < 2; ++upper) {
        for (unsigned mask = 0; mask < 256; ++mask) {
            std::uint64_t pattern = 0;
            unsigned count = 0;
            for (unsigned j = 0; j < 8; ++j) {
                if ((mask >> j & 1) != 0) {
                    pattern |= std::uint64_t{8 * upper + j} << 8 * count++;
                }
            }
            patterns[upper][mask] = pattern;
        }
    }
    return patterns;
}();

} // namespace sorviken::avx2
