#pragma once

// The AVX2 kernels (see Kernel.h): 64 bytes at a time, as two vectors of 32.
// Where the compiler cannot build them, avx2Supported() says no.

#include "Kernel.h"

namespace sorviken {

bool avx2Supported();
Utf8KernelResult convertUtf8Avx2(Direction direction, const std::uint8_t* in,
                                 const std::uint8_t* end, char* out);
std::uint8_t* convertWindows1251Avx2(Direction direction, std::uint8_t* begin, std::uint8_t* end);

} // namespace sorviken
