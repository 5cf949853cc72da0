/*
 * Derives one vector width from an implementation's name and another from the processor's
 * instruction sets. The two parameterless functions compute their answer at the first call and
 * keep it.
 */
#include "VectorWidth.h"

#include "Implementations.h"
#include "VectorTargets.h"

namespace sorviken::detection {

VectorWidth widestVectorFor(std::string_view implementationName) {
    // Any name but these two, an unknown one included, falls through to the baseline.
    if (implementationName == "avx512") {
        return VectorWidth::Avx512;
    }
    if (implementationName == "avx2") {
        return VectorWidth::Avx2;
    }
#if defined(__SSE2__)
    return VectorWidth::Sse2;
#else
    return VectorWidth::None;
#endif
}

VectorWidth widestVectorInUse() {
    static const VectorWidth widest = widestVectorFor(implementationInUse().name);
    return widest;
}

VectorWidth widestVectorOfThisProcessor() {
    static const VectorWidth widest = [] {
#if defined(__x86_64__)
        __builtin_cpu_init();
        // The widest is tested first, since the first match returns.
        if (SORVIKEN_DETECTION_HAS_AVX512) {
            return VectorWidth::Avx512;
        }
        if (SORVIKEN_DETECTION_HAS_AVX2) {
            return VectorWidth::Avx2;
        }
#endif
#if defined(__SSE2__)
        return VectorWidth::Sse2;
#else
        return VectorWidth::None;
#endif
    }();
    return widest;
}

} // namespace sorviken::detection
