#include "VectorWidth.h"

#include "Implementations.h"

namespace sorviken::detection {

VectorWidth widestVectorFor(std::string_view implementationName) {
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

} // namespace sorviken::detection
