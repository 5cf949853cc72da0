#pragma once

// Conversion of UTF-8 text. A character that has a Windows-1251 byte is
// converted through that byte and mapped back; a character without one
// passes unchanged, and so does every byte that is not part of a well-formed
// sequence, byte for byte. Every character stays one character, so lines
// keep their number of characters, but not their number of bytes: Cyrillic
// letters take two bytes, Latin ones one, and № three where # takes one.

#include "Direction.h"
#include "Implementations.h"
#include "Utf8HeldSequence.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sorviken {

// The definition: every sequence decoded and its code point converted by
// the walk; ill-formed bytes copied. Plain and slow; the converter below is
// tested against it.
std::string convertUtf8ByWalk(Direction direction, std::string_view text);

// Converts a stream of UTF-8 text fed in chunks of any size. A sequence cut
// by the end of a chunk is held back (at most three bytes) and completed by
// the next chunk, so a split sequence converts exactly as if it were whole.
// At the end of the input, finish() writes a sequence still held unchanged:
// it was cut short and is ill-formed. A vector kernel does most of the work
// where the implementation has one (see kernels/Kernel.h).
class Utf8Converter {
public:
    static constexpr std::size_t kMaxHeldBytes = Utf8HeldSequence::kMaxBytes;

    // An implementation that this processor does not support converts
    // through the portable code.
    explicit Utf8Converter(Direction direction,
                           const Implementation& implementation = implementationInUse());

    // The room `out` must have for converting a chunk of `chunkSize` bytes.
    // A character can grow from one byte to three (# to №); the bytes held
    // from the last chunk count too, and the fast paths store whole words
    // and vectors.
    static constexpr std::size_t outputCapacity(std::size_t chunkSize) {
        return 3 * (chunkSize + kMaxHeldBytes) + kKernelOutputSlack;
    }

    // Converts one chunk into `out`, which has room for
    // outputCapacity(chunk.size()) bytes, and returns the bytes written.
    std::size_t convert(std::string_view chunk, char* out);

    // Writes what is held back, unchanged, into `out` (room for
    // kMaxHeldBytes), returns the bytes written and starts afresh.
    std::size_t finish(char* out);

    // Appending forms of the two, for callers that do not count bytes.
    void convert(std::string_view chunk, std::string& out);
    void finish(std::string& out);

private:
    Direction direction_;
    Utf8Kernel kernel_;
    Utf8HeldSequence held_;
};

// Converts a whole text at once.
std::string convertUtf8(Direction direction, std::string_view text,
                        const Implementation& implementation = implementationInUse());

} // namespace sorviken
