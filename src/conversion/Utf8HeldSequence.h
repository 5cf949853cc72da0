#pragma once

// The end of a chunk of UTF-8 may cut a character in two. Its first bytes
// are held here until the next chunk brings the rest, so that a stream
// converts a cut character exactly as a whole one. Each converter of UTF-8
// streams keeps one, and converts its chunks by convertChunk().

#include "Utf8.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sorviken {

class Utf8HeldSequence {
public:
    static constexpr std::size_t kMaxBytes = 3;

    bool empty() const { return size_ == 0; }

    // Completes what is held with the first bytes of `chunk`, and removes
    // those bytes from it; each whole sequence is written by
    // `write(bytes, sequence, out)`, which returns the new end of `out`. A
    // chunk too short to complete it joins what is held, whole. Returns the
    // end of what was written.
    template <typename Write>
    char* complete(std::string_view& chunk, char* out, const Write& write) {
        std::array<std::uint8_t, kMaxBytes + kMaxUtf8SequenceLength> joined{};
        const std::size_t taken = std::min(chunk.size(), kMaxUtf8SequenceLength);
        std::copy_n(bytes_.begin(), size_, joined.begin());
        std::copy_n(reinterpret_cast<const std::uint8_t*>(chunk.data()), taken,
                    joined.begin() + size_);
        const std::size_t size = size_ + taken;
        std::size_t position = 0;
        while (position < size_) {
            const Utf8Sequence sequence =
                readUtf8Sequence(joined.data() + position, joined.data() + size);
            if (sequence.kind == Utf8Sequence::Kind::Incomplete) {
                // Still cut short, so the whole chunk was taken: hold it all.
                size_ = size - position;
                std::copy_n(joined.begin() + position, size_, bytes_.begin());
                chunk.remove_prefix(chunk.size());
                return out;
            }
            out = write(joined.data() + position, sequence, out);
            position += sequence.length;
        }
        chunk.remove_prefix(position - size_);
        size_ = 0;
        return out;
    }

    // Holds [from, end), the start of a sequence that the chunk's end cut:
    // at most kMaxBytes.
    void hold(const std::uint8_t* from, const std::uint8_t* end) {
        size_ = static_cast<std::size_t>(end - from);
        std::copy(from, end, bytes_.begin());
    }

    // One chunk of a stream into `out`: what is held completed from the
    // chunk's start and written by `write` (as for complete()), the rest
    // by `run(begin, end, out)`, which converts whole sequences, moves
    // `out` on, and returns where it stopped, at the start of a sequence
    // the chunk's end cut; that start is held. Returns the bytes written.
    template <typename Write, typename Run>
    std::size_t convertChunk(std::string_view chunk, char* out, const Write& write,
                             const Run& run) {
        char* o = out;
        if (!empty()) {
            o = complete(chunk, o, write);
            if (!empty()) {
                return static_cast<std::size_t>(o - out);
            }
        }
        const auto* begin = reinterpret_cast<const std::uint8_t*>(chunk.data());
        const auto* end = begin + chunk.size();
        hold(run(begin, end, o), end);
        return static_cast<std::size_t>(o - out);
    }

    // Writes what is held unchanged (cut short at the end of the input, it
    // is ill-formed), lets go of it, and returns the bytes written.
    std::size_t release(char* out) {
        std::copy_n(bytes_.begin(), size_, out);
        const std::size_t written = size_;
        size_ = 0;
        return written;
    }

private:
    std::array<std::uint8_t, kMaxBytes> bytes_{};
    std::size_t size_ = 0;
};

// The appending forms of a stream's convert() and finish(), for callers
// that do not count bytes: the room the stream asks for, then its bytes.
template <typename Stream>
void appendConverted(Stream& stream, std::string_view chunk, std::string& out) {
    const std::size_t start = out.size();
    out.resize(start + Stream::outputCapacity(chunk.size()));
    out.resize(start + stream.convert(chunk, out.data() + start));
}
template <typename Stream> void appendFinished(Stream& stream, std::string& out) {
    const std::size_t start = out.size();
    out.resize(start + Stream::kMaxHeldBytes);
    out.resize(start + stream.finish(out.data() + start));
}

} // namespace sorviken
