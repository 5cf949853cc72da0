#pragma once

// The AVX-512 kernels (see Kernel.h): 64 bytes at a time at a fixed stride,
// with byte permutes for the table lookups and byte compression for the
// output.
// Where the compiler cannot build them, avx512Supported() says no.

#include "Kernel.h"

namespace sorviken {

bool avx512Supported();
Utf8KernelResult convertUtf8Avx512(Direction direction, const std::uint8_t* in,
                                   const std::uint8_t* end, char* out);
std::uint8_t* convertWindows1251Avx512(Direction direction, std::uint8_t* begin, std::uint8_t* end);

} // namespace sorviken
