#include "Utf8Conversion.h"

#include "UnicodeConversion.h"
#include "Utf16ToUtf8Entries.h"
#include "Utf8.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>
#include <vector>

namespace sorviken {

namespace {

using Byte = std::uint8_t;

const Byte* bytesOf(std::string_view text) {
    return reinterpret_cast<const Byte*>(text.data());
}

// Stores all four bytes of an entry; only its first utf8EntryLength() bytes
// count, the rest are overwritten by what follows or lie in the slack that
// outputCapacity() leaves.
void storeEntry(char* out, Utf8Entry e) {
    if constexpr (std::endian::native == std::endian::big) {
        e = __builtin_bswap32(e);
    }
    std::memcpy(out, &e, sizeof e);
}

// Writes the conversion of one sequence read at `p`.
char* writeSequence(Direction direction, const Byte* p, const Utf8Sequence& sequence, char* out) {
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
constexpr std::ptrdiff_t kBlockSize = 16;

// The fast paths stay clear of the last bytes of a chunk, so that a
// sequence cut short by its end always meets readUtf8Sequence and is held
// back, even where its bytes would pass unchanged anyway.
constexpr std::ptrdiff_t kTailBytes = Utf8Converter::kMaxHeldBytes;

bool holdsByte(const Byte* p, Byte byte) {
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

const Utf8Entry* entriesOfEveryPair(Direction direction) {
    static std::array<std::vector<Utf8Entry>, 3> tables;
    static std::array<std::once_flag, 3> built;
    const int index = directionIndex(direction) - 1;
    std::call_once(built[index], [&] {
        const Utf8Entries& compact = utf8Entries(direction);
        std::vector<Utf8Entry>& table = tables[index];
        table.resize(256 * 256);
        for (unsigned byte = 0; byte < 256; ++byte) {
            for (unsigned next = 0; next < 256; ++next) {
                table[byte | next << 8] = compact.entries[Utf8Entries::indexOf(
                    static_cast<Byte>(byte), static_cast<Byte>(next))];
            }
        }
    });
    return tables[index].data();
}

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

// Converts from `p` on, writing at `out`. Returns where it stopped: at `end`,
// or at a sequence that `end` cuts short, for the caller to hold back. The
// kernel converts what it can; the portable code converts what it leaves.
const Byte* convertRun(Direction direction, Utf8Kernel kernel, const Byte* p, const Byte* end,
                       char*& out) {
    const CompactEntries compact{utf8Entries(direction).entries.data()};
    while (p < end) {
        std::ptrdiff_t portably = kKernelMinimumInput;
        if (kernel != nullptr && end - p >= kKernelMinimumInput + kTailBytes) {
            const Byte* start = p;
            const Utf8KernelResult result = kernel(direction, p, end - kTailBytes, out);
            p = result.read;
            out = result.written;
            if (end - p >= kKernelMinimumInput + kTailBytes && p - start >= kBlockSize) {
                // Stopped before a character the kernel does not take: the
                // portable code converts it, then the kernel goes on. Had
                // it made little headway, in text full of such characters,
                // the portable code goes on for a while.
                portably = 1;
            }
        }
        const Byte* stop = end - p > portably ? p + portably : end;
        if (!convertPortably(direction, compact, p, stop, end, out)) {
            return p;
        }
    }
    return end;
}

// Where no kernel runs, the portable code converts everything.
const Byte* convertRunPortably(Direction direction, const Byte* p, const Byte* end, char*& out) {
    const EntriesOfEveryPair entries{entriesOfEveryPair(direction)};
    return convertPortably(direction, entries, p, end, end, out) ? end : p;
}

} // namespace

std::string convertUtf8ByWalk(Direction direction, std::string_view text) {
    std::string out;
    const Byte* p = bytesOf(text);
    const Byte* end = p + text.size();
    while (p < end) {
        const Utf8Sequence sequence = readUtf8Sequence(p, end);
        if (sequence.kind == Utf8Sequence::Kind::Character) {
            char bytes[kMaxUtf8SequenceLength];
            out.append(bytes,
                       writeUtf8(convertCodePointByWalk(direction, sequence.codePoint), bytes));
        } else {
            out.append(reinterpret_cast<const char*>(p), sequence.length);
        }
        p += sequence.length;
    }
    return out;
}

Utf8Converter::Utf8Converter(Direction direction, const Implementation& implementation)
    : direction_(direction), kernel_(implementation.supported() ? implementation.utf8 : nullptr) {}

std::size_t Utf8Converter::convert(std::string_view chunk, char* out) {
    if (direction_ == Direction::None) {
        std::memcpy(out, chunk.data(), chunk.size());
        return chunk.size();
    }
    char* o = out;
    if (heldSize_ > 0) {
        o += convertHeldSequence(chunk, o);
        if (heldSize_ > 0) {
            return static_cast<std::size_t>(o - out);
        }
    }
    const Byte* end = bytesOf(chunk) + chunk.size();
    const Byte* stopped = kernel_ != nullptr
                              ? convertRun(direction_, kernel_, bytesOf(chunk), end, o)
                              : convertRunPortably(direction_, bytesOf(chunk), end, o);
    heldSize_ = static_cast<std::size_t>(end - stopped);
    std::copy(stopped, end, held_.begin());
    return static_cast<std::size_t>(o - out);
}

// Completes the held sequence with the first bytes of the chunk and removes
// those bytes from it. If the chunk is too short to complete it, the chunk
// joins what is held.
std::size_t Utf8Converter::convertHeldSequence(std::string_view& chunk, char* out) {
    std::array<Byte, kMaxHeldBytes + kMaxUtf8SequenceLength> joined{};
    const std::size_t taken = std::min(chunk.size(), kMaxUtf8SequenceLength);
    std::copy_n(held_.begin(), heldSize_, joined.begin());
    std::copy_n(bytesOf(chunk), taken, joined.begin() + heldSize_);
    const std::size_t size = heldSize_ + taken;

    char* o = out;
    std::size_t position = 0;
    while (position < heldSize_) {
        const Utf8Sequence sequence =
            readUtf8Sequence(joined.data() + position, joined.data() + size);
        if (sequence.kind == Utf8Sequence::Kind::Incomplete) {
            // Still cut short, so the whole chunk was taken: hold it all.
            heldSize_ = size - position;
            std::copy_n(joined.begin() + position, heldSize_, held_.begin());
            chunk.remove_prefix(chunk.size());
            return static_cast<std::size_t>(o - out);
        }
        o = writeSequence(direction_, joined.data() + position, sequence, o);
        position += sequence.length;
    }
    chunk.remove_prefix(position - heldSize_);
    heldSize_ = 0;
    return static_cast<std::size_t>(o - out);
}

std::size_t Utf8Converter::finish(char* out) {
    std::copy_n(held_.begin(), heldSize_, out);
    const std::size_t written = heldSize_;
    heldSize_ = 0;
    return written;
}

void Utf8Converter::convert(std::string_view chunk, std::string& out) {
    const std::size_t start = out.size();
    out.resize(start + outputCapacity(chunk.size()));
    out.resize(start + convert(chunk, out.data() + start));
}

void Utf8Converter::finish(std::string& out) {
    const std::size_t start = out.size();
    out.resize(start + kMaxHeldBytes);
    out.resize(start + finish(out.data() + start));
}

std::string convertUtf8(Direction direction, std::string_view text,
                        const Implementation& implementation) {
    Utf8Converter converter(direction, implementation);
    std::string out;
    converter.convert(text, out);
    converter.finish(out);
    return out;
}

} // namespace sorviken
