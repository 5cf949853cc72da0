#pragma once

// The byte shuffle patterns with which the AVX2 kernels pack their output,
// filled at compile time. They depend on no conversion table.

#include <array>
#include <cstdint>

namespace sorviken::avx2 {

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
