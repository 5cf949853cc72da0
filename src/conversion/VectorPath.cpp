/*
 * Turns a requested code path into vector code that this processor can run, and passes text on to
 * the kernel of that code; a converter does not check the processor again, so its VectorCode
 * should come from vectorCodeFor.
 */
#include "VectorPath.h"

#include "VectorKernels.h"

namespace sorviken {

VectorCode vectorCodeFor(CodePath path) {
    switch (path) {
    case CodePath::Fastest:
        // The order decides: where both checks pass, AVX-512 wins.
        return avx512Available() ? VectorCode::Avx512
               : avx2Available() ? VectorCode::Avx2
                                 : VectorCode::None;
    case CodePath::Avx2:
        return avx2Available() ? VectorCode::Avx2 : VectorCode::None;
    case CodePath::Portable:
        break;
    }
    return VectorCode::None;
}

const char* vectorCodeName(VectorCode code) {
    switch (code) {
    case VectorCode::Avx512:
        return "AVX-512";
    case VectorCode::Avx2:
        return "AVX2";
    case VectorCode::None:
        break;
    }
    return "none";
}

const std::uint8_t* convertUtf8Vectors(VectorCode code, Direction direction, const std::uint8_t* p,
                                       const std::uint8_t* end, char*& out) {
    switch (code) {
    case VectorCode::Avx512:
        return convertUtf8Avx512(direction, p, end, out);
    case VectorCode::Avx2:
        return convertUtf8Avx2(direction, p, end, out);
    case VectorCode::None:
        break;
    }
    // Nothing was read and `out` has not moved, so a caller that goes on from the returned pointer
    // still has the whole text to convert.
    return p;
}

std::uint8_t* convertWindows1251Vectors(VectorCode code, Direction direction, std::uint8_t* p,
                                        std::uint8_t* end) {
    switch (code) {
    case VectorCode::Avx512:
        return convertWindows1251Avx512(direction, p, end);
    case VectorCode::Avx2:
        return convertWindows1251Avx2(direction, p, end);
    case VectorCode::None:
        break;
    }
    return p;
}

} // namespace sorviken
