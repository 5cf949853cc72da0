#pragma once

// The vector paths: 64 bytes at a time on processors with AVX-512 (with its
// byte permutes and compression, as in AMD Zen 4 and Intel Ice Lake and
// later), 32 bytes at a time on processors with AVX2. Elsewhere the portable
// code does all the work. The result is the same on every path; the tests
// hold each one to the definition.

#include "Direction.h"

#include <cstddef>
#include <cstdint>

namespace sorviken {

// Which code converts: the fastest this processor allows, AVX2 even where
// AVX-512 would be faster (so that both are tested and measured on one
// machine), or the portable code alone.
enum class CodePath { Fastest, Avx2, Portable };

// The vector code a path runs on this processor and system.
enum class VectorCode { None, Avx2, Avx512 };
VectorCode vectorCodeFor(CodePath path);
const char* vectorCodeName(VectorCode code);

// The most bytes a vector path takes at once.
inline constexpr std::ptrdiff_t kVectorBlockSize = 64;

// Converts UTF-8 from `p` on, block by block, as long as at least one block
// is left; `code` is not None, `direction` is not None, and `p` is not
// inside a character that can change (bytes of any other character pass one
// by one, unchanged). Returns where it stopped, never inside a character
// that can change: less than a block from the end, or, on AVX-512, before #
// where it becomes №, which it leaves to the portable path. Writes at most
// three bytes per byte read, and stores whole vectors: `out` needs
// kVectorBlockSize bytes of slack.
const std::uint8_t* convertUtf8Vectors(VectorCode code, Direction direction, const std::uint8_t* p,
                                       const std::uint8_t* end, char*& out);

// Converts whole blocks of Windows-1251 bytes in place; returns where the
// last whole block ended.
std::uint8_t* convertWindows1251Vectors(VectorCode code, Direction direction, std::uint8_t* p,
                                        std::uint8_t* end);

} // namespace sorviken
