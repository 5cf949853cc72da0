#pragma once

// The kernels behind VectorPath.h, one pair for each kind of vector code.
// Each may run only where its check says the processor and system allow it;
// where the compiler cannot build it, the check says no.

#include "Direction.h"

#include <cstdint>

namespace sorviken {

bool avx512Available();
const std::uint8_t* convertUtf8Avx512(Direction direction, const std::uint8_t* p,
                                      const std::uint8_t* end, char*& out);
std::uint8_t* convertWindows1251Avx512(Direction direction, std::uint8_t* p, std::uint8_t* end);

bool avx2Available();
const std::uint8_t* convertUtf8Avx2(Direction direction, const std::uint8_t* p,
                                    const std::uint8_t* end, char*& out);
std::uint8_t* convertWindows1251Avx2(Direction direction, std::uint8_t* p, std::uint8_t* end);

} // namespace sorviken
