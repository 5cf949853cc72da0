#pragma once

// Conversion of text by a layout pair (LayoutPair.h): the tables derived
// from the walk (LayoutWalk.h) when the pair is chosen, and the streaming
// UTF-8 conversion through them. As for the designed pair, every character
// stays one character and every byte that is not part of a well-formed
// sequence passes as it is.

#include "LayoutPair.h"
#include "Utf16ToUtf8Entries.h"
#include "Utf8HeldSequence.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sorviken {

// The definition for UTF-8 text: every sequence decoded and its code point
// converted by the walk; ill-formed bytes copied. Plain and slow.
std::string convertUtf8ByLayoutWalk(const LayoutPair& pair, std::string_view text);

// The tables of one pair, each derived from the walk.
class LayoutTables {
public:
    explicit LayoutTables(const LayoutPair& pair);

    // One code point, as the walk converts it.
    char32_t convert(char32_t c) const;

    // The entry of every pair of bytes (byte | next << 8), in the form of
    // the designed pair's portable code (Utf16ToUtf8Entries.h): a byte on
    // its own, or a two-byte character with the pair mark.
    const Utf8Entry* entriesOfEveryPair() const { return everyPair_.data(); }
    // Whether those entries hold every character below U+0800 converted: not
    // where one becomes a character of four bytes, which an entry cannot
    // hold (then everything goes sequence by sequence).
    bool entriesHoldEveryPair() const { return entriesHoldEveryPair_; }
    // Whether a character of three or four bytes can change: then a block
    // with such a lead byte goes sequence by sequence.
    bool longerCharactersChange() const { return !longer_.empty(); }

    // The Windows-1251 byte of each byte's conversion. A byte whose
    // character meant has none stays as it is, as a character that
    // Windows-1251 lacks passes unchanged for the designed pair.
    const std::array<std::uint8_t, 256>& windows1251Bytes() const { return windows1251_; }

private:
    static constexpr char32_t kTwoByteEnd = 0x800;

    std::vector<char32_t> belowTwoByteEnd_;             // by code point
    std::vector<std::pair<char32_t, char32_t>> longer_; // those that change, sorted
    std::vector<Utf8Entry> everyPair_;
    bool entriesHoldEveryPair_ = true;
    std::array<std::uint8_t, 256> windows1251_{};
};

// Converts a stream of UTF-8 text fed in chunks of any size, as
// Utf8Converter does for the designed pair: a sequence cut by the end of a
// chunk is held back and completed by the next one.
class LayoutUtf8Converter {
public:
    static constexpr std::size_t kMaxHeldBytes = Utf8HeldSequence::kMaxBytes;

    // The tables must outlive the converter.
    explicit LayoutUtf8Converter(const LayoutTables& tables) : tables_(tables) {}

    // The room `out` must have for a chunk of `chunkSize` bytes: a character
    // may grow from one byte to four, and the byte loop stores whole words.
    static constexpr std::size_t outputCapacity(std::size_t chunkSize) {
        return 4 * (chunkSize + kMaxHeldBytes) + 64;
    }

    // Converts one chunk into `out` (room for outputCapacity(chunk.size())
    // bytes) and returns the bytes written.
    std::size_t convert(std::string_view chunk, char* out);
    // Writes what is held back, unchanged (room for kMaxHeldBytes).
    std::size_t finish(char* out);

    void convert(std::string_view chunk, std::string& out);
    void finish(std::string& out);

private:
    const LayoutTables& tables_;
    Utf8HeldSequence held_;
};

// Converts a whole text at once.
std::string convertUtf8ByLayout(const LayoutTables& tables, std::string_view text);

} // namespace sorviken
