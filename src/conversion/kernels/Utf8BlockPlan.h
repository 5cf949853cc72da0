#pragma once

// The mask logic that every UTF-8 kernel shares, on plain 64-bit masks with
// one bit per byte of a block of 64 bytes (bit j for byte j).
//
// Each byte of a block writes one byte, two, or none:
// - an ASCII byte writes the first byte of its converted character, and a
//   second one if that character takes two;
// - a pair (D0 or D1 with a continuation byte, where the Cyrillic letters
//   lie) writes its converted first byte at its lead and its converted
//   second byte at its continuation byte, which writes nothing where the
//   pair becomes ASCII;
// - № (E2 84 96), where it changes, writes its one ASCII byte at its first
//   byte, and nothing at the other two;
// - # where it becomes № writes the three bytes of №, if the kernel writes
//   them (ThreeBytes::Written);
// - every other byte writes itself.
// A block is taken up to the first character that does not fit this: # that
// becomes № where the kernel leaves it to the portable code
// (ThreeBytes::LeftToPortableCode), or a pair or № that the end of the block
// cuts (taken by the next block).

#include <bit>
#include <cstdint>

namespace sorviken {

// What a kernel finds in its block, each as a mask.
struct Utf8BlockBytes {
    std::uint64_t ascii = 0;
    std::uint64_t pairLead = 0;           // a lead byte D0 or D1 with a continuation byte after it
    std::uint64_t numeroSign = 0;         // E2 of E2 84 96, only where № changes
    std::uint64_t convertedFirstHigh = 0; // the converted first byte is 80 or above
    std::uint64_t convertedFirstFromE0 = 0; // the converted first byte is E0 or above
};

// What the kernel writes.
struct Utf8BlockPlan {
    unsigned taken = 64;          // bytes converted, from the start of the block
    bool endsConversion = false;  // the byte after them is left to the portable code
    std::uint64_t written = 0;    // bytes that write at least one byte
    std::uint64_t twoBytes = 0;   // bytes that write at least two
    std::uint64_t threeBytes = 0; // bytes that write three: # becoming №
};

// Whether the kernel writes the three bytes of № for #, or stops before it.
enum class ThreeBytes { LeftToPortableCode, Written };

constexpr Utf8BlockPlan planUtf8Block(const Utf8BlockBytes& b,
                                      ThreeBytes threeBytes = ThreeBytes::LeftToPortableCode) {
    constexpr std::uint64_t lastByte = std::uint64_t{1} << 63;
    constexpr std::uint64_t lastTwoBytes = std::uint64_t{3} << 62;
    const std::uint64_t becomesThreeBytes = b.ascii & b.convertedFirstFromE0;
    const std::uint64_t becomesAscii = b.pairLead & ~b.convertedFirstHigh;
    const std::uint64_t silent = becomesAscii << 1 | b.numeroSign << 1 | b.numeroSign << 2;
    const bool writesThreeBytes = threeBytes == ThreeBytes::Written;
    const std::uint64_t stops = (writesThreeBytes ? 0 : becomesThreeBytes) |
                                (b.pairLead & lastByte) | (b.numeroSign & lastTwoBytes);

    // Without a branch: in Cyrillic text a pair is cut by the end of the
    // block about every other block, and a branch on it goes either way.
    Utf8BlockPlan plan;
    plan.taken = static_cast<unsigned>(std::countr_zero(stops)); // 64 where nothing stops
    const std::uint64_t inTaken = ~stops & (stops - 1);          // the bits below the first stop
    const std::uint64_t firstStop = stops & (0 - stops);
    plan.endsConversion = !writesThreeBytes && (becomesThreeBytes & firstStop) != 0;
    plan.written = ~silent & inTaken;
    plan.threeBytes = writesThreeBytes ? becomesThreeBytes & inTaken : 0;
    plan.twoBytes = (b.ascii & b.convertedFirstHigh & inTaken) | plan.threeBytes;
    return plan;
}

} // namespace sorviken
