#pragma once

// What every vector kernel promises, whatever instruction set it uses.
//
// A UTF-8 kernel converts text from `in` towards `end`, block by block, as
// far as it can, and says how far it read and how far it wrote. The
// portable code alone converts whatever the kernel left: the bytes too few
// for a block, and the characters that a kernel does not take. A kernel
// may write the three bytes of № for # (where # becomes №) itself, or stop
// before the # and leave it to the portable code. The caller then calls
// the kernel again.
//
// A kernel
// - reads no byte outside [in, end);
// - starts at `in`, which is not inside a character that can change, and
//   stops only between characters, never inside one that can change;
// - converts exactly as the portable code does: every byte it read is
//   accounted for in what it wrote;
// - writes at most three bytes for each byte it read (two, but for # that
//   becomes №), and may store whole vectors past what it wrote: `out` needs
//   kKernelOutputSlack bytes beyond three times the bytes read;
// - may stop anywhere before `end`, also at `in` itself.
//
// A Windows-1251 kernel converts whole blocks in place and returns where
// the last whole block ended; the portable code converts the rest.

#include "Direction.h"

#include <cstddef>
#include <cstdint>

namespace sorviken {

struct Utf8KernelResult {
    const std::uint8_t* read; // the first byte not converted
    char* written;            // just past the last byte written
};

using Utf8Kernel = Utf8KernelResult (*)(Direction direction, const std::uint8_t* in,
                                        const std::uint8_t* end, char* out);
using Windows1251Kernel = std::uint8_t* (*)(Direction direction, std::uint8_t* begin,
                                            std::uint8_t* end);

// The room a kernel may store into beyond the bytes it wrote.
inline constexpr std::ptrdiff_t kKernelOutputSlack = 64;

// The fewest bytes left before `end` with which a kernel is worth calling:
// every kernel converts blocks of 64 bytes and looks at two bytes after one.
inline constexpr std::ptrdiff_t kKernelMinimumInput = 64 + 2;

} // namespace sorviken
