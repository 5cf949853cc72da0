#pragma once

// The mask logic of the UTF-8 kernels, on plain 64-bit masks with one bit
// per byte of a block of 64 bytes (bit j for byte j). Two plans, by how a
// kernel steps from block to block:
// - planUtf8Block (AVX2): a block is taken up to a pair or № that its end
//   cuts, and the next block starts there;
// - planUtf8Stride (AVX-512): every block is 64 bytes on from the one
//   before, whatever the block held; a character that the end of a block
//   cuts is written whole by that block.

#include <bit>
#include <cstdint>

namespace sorviken {

// What a kernel finds in its block, each as a mask.
struct Utf8BlockBytes {
    std::uint64_t ascii = 0;
    std::uint64_t pairLead = 0;           // a lead byte D0 or D1 with a continuation byte after it
    std::uint64_t numeroSign = 0;         // E2 of E2 84 96, only where № changes
    std::uint64_t convertedFirstHigh = 0; // the converted first byte is 80 or above
    std::uint64_t convertedFirstFromE0 = 0; // the converted first byte is E0 or above: # to №
};

// What the kernel writes, in either plan.
struct Utf8BlockPlan {
    unsigned taken = 64;          // bytes converted, from the start of the block
    std::uint64_t written = 0;    // bytes that write at least one byte
    std::uint64_t twoBytes = 0;   // bytes that write at least two
    std::uint64_t threeBytes = 0; // bytes that write three: # becoming №
    std::uint64_t carried = 0;    // the first bytes of the next block, written already
};

// Each byte of a block writes one byte, two, three or none:
// - an ASCII byte writes the first byte of its converted character, and a
//   second one if that character takes two; # where it becomes № writes
//   the three bytes of №;
// - a pair (D0 or D1 with a continuation byte, where the Cyrillic letters
//   lie) writes its converted first byte at its lead and its converted
//   second byte at its continuation byte, which writes nothing where the
//   pair becomes ASCII;
// - № (E2 84 96), where it changes, writes its one ASCII byte at its first
//   byte, and nothing at the other two;
// - every other byte writes itself.
// A pair or № that the end of the block cuts is left to the next block.
constexpr Utf8BlockPlan planUtf8Block(const Utf8BlockBytes& b) {
    constexpr std::uint64_t lastByte = std::uint64_t{1} << 63;
    constexpr std::uint64_t lastTwoBytes = std::uint64_t{3} << 62;
    const std::uint64_t becomesAscii = b.pairLead & ~b.convertedFirstHigh;
    const std::uint64_t silent = becomesAscii << 1 | b.numeroSign << 1 | b.numeroSign << 2;
    const std::uint64_t stops = (b.pairLead & lastByte) | (b.numeroSign & lastTwoBytes);

    // Without a branch: in Cyrillic text a pair is cut by the end of the
    // block about every other block, and a branch on it goes either way.
    Utf8BlockPlan plan;
    plan.taken = static_cast<unsigned>(std::countr_zero(stops)); // 64 where nothing stops
    const std::uint64_t inTaken = ~stops & (stops - 1);          // the bits below the first stop
    plan.written = ~silent & inTaken;
    plan.threeBytes = b.ascii & b.convertedFirstFromE0 & inTaken;
    plan.twoBytes = (b.ascii & b.convertedFirstHigh & inTaken) | plan.threeBytes;
    return plan;
}

// The same writes, but each character written whole by the block in which
// it starts, so that no block's address waits on what the block before it
// held: a pair writes both its bytes at its lead, and its continuation byte
// writes nothing. The bytes of a pair or of № that the end of the block
// cuts lie at the start of the next block and write nothing there: they are
// carried. `carriedIn` is what the block before carried, 0 for the first.
constexpr Utf8BlockPlan planUtf8Stride(const Utf8BlockBytes& b, std::uint64_t carriedIn) {
    Utf8BlockPlan plan;
    plan.written = ~(b.pairLead << 1 | b.numeroSign << 1 | b.numeroSign << 2 | carriedIn);
    plan.threeBytes = b.ascii & b.convertedFirstFromE0;
    plan.twoBytes = (b.ascii | b.pairLead) & b.convertedFirstHigh;
    plan.carried = b.pairLead >> 63 | b.numeroSign >> 62 | b.numeroSign >> 63;
    return plan;
}

} // namespace sorviken
