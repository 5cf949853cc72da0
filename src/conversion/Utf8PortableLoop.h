#pragma once

// The portable UTF-8 code's loop and its two forms of the table, for
// Utf8Conversion.cpp and for bench_core, which measures them as they are.
// Not for other callers: Utf8Conversion.h is the interface.

#include "Direction.h"
#include "UnicodeConversion.h"
#include "Utf16ToUtf8Entries.h"
#include "Utf8.h"
#include "Utf8Conversion.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace sorviken::portable {

using Byte = std::uint8_t;

// Stores all four bytes of an entry; only its first utf8EntryLength() bytes
// count, the rest are overwritten by what follows or lie in the slack that
// outputCapacity() leaves.
inline void storeEntry(char* out, Utf8Entry e) {
    if constexpr (std::endian::native == std::endian::big) {
        e = __builtin_bswap32(e);
    }
    std::memcpy(out, &e, sizeof e);
}

// Writes the conversion of one sequence read at `p`.
inline char* writeSequence(Direction direction, const Byte* p, const Utf8Sequence& sequence,
                           char* out) {
    const Utf8Entries& table = utf8Entries(direction);
    if (sequence.kind != Utf8Sequence::Kind::Character) {
        std::memcpy(out, p, sequence.length);
        return out + sequence.length;
    }
    switch (sequence.length) {
    case 1:
    case 2: {
        const Utf8Entry e =
            table.entries[Utf8Entries::indexOf(p[0], sequence.length == 2 ? p[1] : 0)];
        storeEntry(out, e);
        return out + utf8EntryLength(e);
    }
    case 3:
        return out +
               writeUtf8(convertUtf16Unit(direction, static_cast<char16_t>(sequence.codePoint)),
                         out);
    default:
        // Beyond the Basic Multilingual Plane, where Windows-1251 has no character.
        std::memcpy(out, p, sequence.length);
        return out + sequence.length;
    }
}

// The byte-wise loop works on blocks of this many bytes. Where № changes, a
// block may hold no E2, which could begin one; such a block goes sequence by
// sequence.
inline constexpr std::ptrdiff_t kBlockSize = 16;

// The fast paths stay clear of the last bytes of a chunk, so that a
// sequence cut short by its end always meets readUtf8Sequence and is held
// back, even where its bytes would pass unchanged anyway.
inline constexpr std::ptrdiff_t kTailBytes = Utf8Converter::kMaxHeldBytes;

inline bool holdsByte(const Byte* p, Byte byte) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    const auto holdsZero = [](std::uint64_t x) { return (x - kOnes) & ~x & (kOnes << 7); };
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    std::memcpy(&low, p, sizeof low);
    std::memcpy(&high, p + sizeof low, sizeof high);
    return (holdsZero(low ^ (kOnes * byte)) | holdsZero(high ^ (kOnes * byte))) != 0;
}

// The portable code looks each byte's entry up with the byte after it, in
// one of two forms of the same entries:
// - the compact table (Utf16ToUtf8Entries.h), where a vector kernel does
//   most of the work and the portable code only what it leaves;
// - a table of every pair of bytes, 256 KiB per direction, built at first
//   use, where no kernel runs: one load per byte, twice as fast as the
//   compact table's branch-free index (bench_core measures both).
struct CompactEntries {
    const Utf8Entry* entries;

    Utf8Entry operator()(const Byte* p) const { return entries[Utf8Entries::indexOf(p[0], p[1])]; }
};

struct EntriesOfEveryPair {
    const Utf8Entry* entries; // at byte | next << 8

    Utf8Entry operator()(const Byte* p) const {
        std::uint16_t pair = 0;
        std::memcpy(&pair, p, sizeof pair);
        if constexpr (std::endian::native == std::endian::big) {
            pair = __builtin_bswap16(pair);
        }
        return entries[pair];
    }
};

// The portable path: converts from `p` on until it reaches `stop` (the last
// sequence may end beyond it) or the end, writing at `out`. Returns false,
// with `p` at its start, if it meets a sequence that `end` cuts short.
template <typename EntryAt>
bool convertPortably(Direction direction, EntryAt entryAt, const Byte*& p, const Byte* stop,
                     const Byte* end, char*& out) {
    const bool watchForNumeroSign = numeroSignChanges(direction);
    char* o = out;
    while (p < stop) {
        // Byte by byte while the blocks allow it. Each byte also reads the
        // byte after it, so a block needs one byte beyond itself.
        if (stop - p >= kBlockSize && end - p > kBlockSize + kTailBytes &&
            !(watchForNumeroSign && holdsByte(p, 0xE2))) {
            Utf8Entry previous = 0;
            for (std::ptrdiff_t k = 0; k < kBlockSize; ++k) {
                const Utf8Entry e = entryAt(p + k);
                // The continuation byte of a pair writes nothing.
                const std::uint32_t keep = (previous >> 31) - 1u;
                storeEntry(o, e);
                o += utf8EntryLength(e) & keep;
                previous = e;
            }
            // A pair that ends the block has its continuation byte written.
            p += kBlockSize + (isUtf8Pair(previous) ? 1 : 0);
            continue;
        }
        // Otherwise sequence by sequence.
        const Utf8Sequence sequence = readUtf8Sequence(p, end);
        if (sequence.kind == Utf8Sequence::Kind::Incomplete) {
            out = o;
            return false;
        }
        o = writeSequence(direction, p, sequence, o);
        p += sequence.length;
    }
    out = o;
    return true;
}

// The table of every pair of bytes of a direction (not None), built at
// first use.
const Utf8Entry* entriesOfEveryPair(Direction direction);

} // namespace sorviken::portable
