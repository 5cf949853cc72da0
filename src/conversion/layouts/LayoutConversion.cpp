/*
 * Converts text by a layout pair in two ways: a plain one that walks the keys for every character,
 * and a fast one through LayoutTables, which are filled from the same walk. The constructor fills
 * the tables in a fixed order, since the later ones read the earlier ones through convert(). The
 * streaming converter only reads them: held_ carries a cut sequence from chunk to chunk,
 * convertRun takes the runs and writeSequence single sequences. finish() has to follow the last
 * chunk.
 */
#include "LayoutConversion.h"

#include "LayoutWalk.h"
#include "Utf8.h"
#include "Utf8PortableLoop.h"
#include "Windows1251.h"

#include <algorithm>
#include <cstring>

namespace sorviken {

namespace {

using portable::Byte;
using portable::kBlockSize;
using portable::kTailBytes;
using portable::storeEntry;

const Byte* bytesOf(std::string_view text) {
    return reinterpret_cast<const Byte*>(text.data());
}

// Whether any of the sixteen bytes at `p` leads a character of three or four
// bytes (E0 and up).
bool holdsLongerLead(const Byte* p) {
    // A byte has its top three bits set exactly when masking with E0 and then XOR with E0 leaves
    // zero: E2 gives 00, but D0 gives C0 and then 20. holdsZero is nonzero if some byte of the
    // word is zero, so eight bytes are tested at once.
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kLeads = kOnes * 0xE0;
    const auto holdsZero = [](std::uint64_t x) { return (x - kOnes) & ~x & (kOnes << 7); };
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    std::memcpy(&low, p, sizeof low);
    std::memcpy(&high, p + sizeof low, sizeof high);
    return (holdsZero((low & kLeads) ^ kLeads) | holdsZero((high & kLeads) ^ kLeads)) != 0;
}

char* writeSequence(const LayoutTables& tables, const Byte* p, const Utf8Sequence& sequence,
                    char* out) {
    if (sequence.kind != Utf8Sequence::Kind::Character) {
        std::memcpy(out, p, sequence.length);
        return out + sequence.length;
    }
    return out + writeUtf8(tables.convert(sequence.codePoint), out);
}

// Converts from `p` until `end`, writing at `out`; false, with `p` at its
// start, at a sequence that `end` cuts short. Byte by byte through the
// entries of every pair of bytes where a block of sixteen allows it, as
// the designed pair's portable code does, else sequence by sequence.
bool convertRun(const LayoutTables& tables, const Byte*& p, const Byte* end, char*& out) {
    const Utf8Entry* entries = tables.entriesOfEveryPair();
    const bool blockwise = tables.entriesHoldEveryPair();
    const bool watchLongerLeads = tables.longerCharactersChange();
    char* o = out;
    while (p < end) {
        // The last lookup of a block also reads the byte after it, and storeEntry may write more
        // than the entry's length, so the end of the text goes sequence by sequence.
        if (blockwise && end - p > kBlockSize + kTailBytes &&
            !(watchLongerLeads && holdsLongerLead(p))) {
            Utf8Entry previous = 0;
            for (std::ptrdiff_t k = 0; k < kBlockSize; ++k) {
                std::uint16_t pair = 0;
                std::memcpy(&pair, p + k, sizeof pair);
                // The tables are indexed by byte | next << 8, which is what a little-endian load
                // gives.
                if constexpr (std::endian::native == std::endian::big) {
                    pair = __builtin_bswap16(pair);
                }
                const Utf8Entry e = entries[pair];
                // The continuation byte of a pair writes nothing.
                const std::uint32_t keep = (previous >> 31) - 1u;
                // The store is unconditional and only the advance is masked: after a pair, keep is
                // 1 - 1 = 0 and the next store overwrites this one; otherwise 0 - 1 wraps to all
                // ones and the length counts in full.
                storeEntry(o, e);
                o += utf8EntryLength(e) & keep;
                previous = e;
            }
            // If the sixteenth byte led a pair, its character is already written whole, so the
            // continuation byte after the block is skipped too.
            p += kBlockSize + (isUtf8Pair(previous) ? 1 : 0);
            continue;
        }
        const Utf8Sequence sequence = readUtf8Sequence(p, end);
        if (sequence.kind == Utf8Sequence::Kind::Incomplete) {
            out = o;
            return false;
        }
        o = writeSequence(tables, p, sequence, o);
        p += sequence.length;
    }
    out = o;
    return true;
}

} // namespace

std::string convertUtf8ByLayoutWalk(const LayoutPair& pair, std::string_view text) {
    std::string out;
    const Byte* p = bytesOf(text);
    const Byte* end = p + text.size();
    while (p < end) {
        const Utf8Sequence sequence = readUtf8Sequence(p, end);
        if (sequence.kind == Utf8Sequence::Kind::Character) {
            char bytes[kMaxUtf8SequenceLength];
            out.append(bytes, writeUtf8(convertByLayoutWalk(pair.keys, sequence.codePoint), bytes));
        } else {
            out.append(reinterpret_cast<const char*>(p), sequence.length);
        }
        p += sequence.length;
    }
    return out;
}

LayoutTables::LayoutTables(const LayoutPair& pair) : belowTwoByteEnd_(kTwoByteEnd) {
    for (char32_t c = 0; c < kTwoByteEnd; ++c) {
        belowTwoByteEnd_[c] = convertByLayoutWalk(pair.keys, c);
    }
    // Above U+07FF only the characters on the keys can change.
    for (const KeyCharacters& key : pair.keys) {
        for (const char32_t c : key.typed) {
            const char32_t converted = convertByLayoutWalk(pair.keys, c);
            if (c >= kTwoByteEnd && converted != c) {
                longer_.emplace_back(c, converted);
            }
        }
    }
    std::sort(longer_.begin(), longer_.end());
    // A character on several keys is added once for each, with the same result, since the walk
    // always answers with the first match.
    longer_.erase(std::unique(longer_.begin(), longer_.end()), longer_.end());

    const auto entryOf = [this](char32_t c) {
        const char32_t converted = convert(c);
        // An entry has room for three bytes and a count of up to 3, so a single such character
        // turns the blockwise path off for the whole pair.
        if (converted >= 0x10000) {
            entriesHoldEveryPair_ = false;
        }
        return packUtf8Entry(converted);
    };
    everyPair_.resize(256 * 256);
    for (unsigned byte = 0; byte < 256; ++byte) {
        for (unsigned next = 0; next < 256; ++next) {
            // By default a byte is written as itself with length 1, so E2 gets 0x010000E2.
            Utf8Entry e = Utf8Entry{1} << 24 | byte;
            if (byte < 0x80) {
                e = entryOf(byte);
            } else if (isUtf8PairLead(static_cast<Byte>(byte)) &&
                       isUtf8Continuation(static_cast<Byte>(next))) {
                // D1 84 gives 0x11 << 6 | 0x04 = U+0444, and the entry holds that character's
                // conversion.
                e = entryOf((byte & 0x1F) << 6 | (next & 0x3F)) | kUtf8PairMark;
            }
            everyPair_[byte | next << 8] = e;
        }
    }

    // This needs longer_ already sorted, because a Windows-1251 byte can stand for a character
    // above U+07FF, such as №.
    for (unsigned byte = 0; byte < 256; ++byte) {
        windows1251_[byte] = static_cast<std::uint8_t>(byte);
        if (const auto c = fromWindows1251(static_cast<std::uint8_t>(byte))) {
            if (const auto converted = toWindows1251(convert(*c))) {
                windows1251_[byte] = *converted;
            }
        }
    }
}

char32_t LayoutTables::convert(char32_t c) const {
    if (c < kTwoByteEnd) {
        return belowTwoByteEnd_[c];
    }
    // With 0 as its second half the key sorts before any real pair for c, so the search lands on
    // that pair if there is one.
    const auto found =
        std::lower_bound(longer_.begin(), longer_.end(), std::pair<char32_t, char32_t>{c, 0});
    return found != longer_.end() && found->first == c ? found->second : c;
}

std::size_t LayoutUtf8Converter::convert(std::string_view chunk, char* out) {
    return held_.convertChunk(
        chunk, out,
        [&](const Byte* bytes, const Utf8Sequence& sequence, char* to) {
            return writeSequence(tables_, bytes, sequence, to);
        },
        [&](const Byte* p, const Byte* end, char*& o) {
            // The result can be ignored: convertRun moves p, and p stops at the start of a cut
            // sequence.
            convertRun(tables_, p, end, o);
            return p;
        });
}

std::size_t LayoutUtf8Converter::finish(char* out) {
    return held_.release(out);
}

void LayoutUtf8Converter::convert(std::string_view chunk, std::string& out) {
    appendConverted(*this, chunk, out);
}

void LayoutUtf8Converter::finish(std::string& out) {
    appendFinished(*this, out);
}

std::string convertUtf8ByLayout(const LayoutTables& tables, std::string_view text) {
    LayoutUtf8Converter converter(tables);
    std::string out;
    converter.convert(text, out);
    // Without this, a text that ends inside a sequence would lose its last bytes.
    converter.finish(out);
    return out;
}

} // namespace sorviken
