#pragma once

// The vector path: 64 bytes at a time, on processors with AVX-512 (with
// its byte permutes and compression, as in AMD Zen 4 and Intel Ice Lake and
// later). Elsewhere the portable code does all the work. The result is the
// same either way; the tests hold both paths to the definition.

#include "Direction.h"

#include <cstddef>
#include <cstdint>

namespace sorviken {

// Which code converts: the fastest this processor allows, or the portable
// code alone.
enum class CodePath { Fastest, Portable };

inline constexpr std::ptrdiff_t kVectorBlockSize = 64;

// Whether this processor and system can run the vector path.
bool vectorPathAvailable();

// Converts UTF-8 from `p` on, block by block, as long as at least one block
// is left; `direction` is not None, and `p` is not inside a character that
// can change (bytes of any other character pass one by one, unchanged).
// Returns where it stopped, never inside a character that can change: fewer
// than a block from the end, or before an ASCII character that becomes three
// bytes (# into №), which it leaves to the portable path. Writes at most two
// bytes per byte read, and stores whole vectors: `out` needs 64 bytes of
// slack.
const std::uint8_t* convertUtf8Vectors(Direction direction, const std::uint8_t* p,
                                       const std::uint8_t* end, char*& out);

// Converts whole blocks of Windows-1251 bytes in place; returns where the
// last whole block ended.
std::uint8_t* convertWindows1251Vectors(Direction direction, std::uint8_t* p,
                                        std::uint8_t* end);

} // namespace sorviken
