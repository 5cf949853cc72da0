#include "Utf8Conversion.h"

#include "UnicodeConversion.h"
#include "Utf16ToUtf8Entries.h"
#include "Utf8.h"
#include "Utf8PortableLoop.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>
#include <vector>

namespace sorviken {

namespace portable {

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

} // namespace portable

namespace {

using namespace portable;

const Byte* bytesOf(std::string_view text) {
    return reinterpret_cast<const Byte*>(text.data());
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
    return held_.convertChunk(
        chunk, out,
        [&](const Byte* bytes, const Utf8Sequence& sequence, char* to) {
            return writeSequence(direction_, bytes, sequence, to);
        },
        [&](const Byte* begin, const Byte* end, char*& o) {
            return kernel_ != nullptr ? convertRun(direction_, kernel_, begin, end, o)
                                      : convertRunPortably(direction_, begin, end, o);
        });
}

std::size_t Utf8Converter::finish(char* out) {
    return held_.release(out);
}

void Utf8Converter::convert(std::string_view chunk, std::string& out) {
    appendConverted(*this, chunk, out);
}

void Utf8Converter::finish(std::string& out) {
    appendFinished(*this, out);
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
