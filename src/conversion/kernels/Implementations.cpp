#include "Implementations.h"

#include "avx2/Avx2Kernels.h"
#include "avx512/Avx512Kernels.h"

#include <array>

namespace sorviken {

namespace {

bool always() {
    return true;
}

const std::array<Implementation, 3> kImplementations = {{
    {"avx512", "AVX-512 (F, BW, VBMI, VBMI2) and BMI2", avx512Supported, convertUtf8Avx512,
     convertWindows1251Avx512},
    {"avx2", "AVX2, BMI and POPCNT", avx2Supported, convertUtf8Avx2, convertWindows1251Avx2},
    {"portable", "nothing", always, nullptr, nullptr},
}};

} // namespace

std::span<const Implementation> implementations() {
    return kImplementations;
}

const Implementation& fastestImplementation() {
    static const Implementation& fastest = [&]() -> const Implementation& {
        for (const Implementation& i : kImplementations) {
            if (i.supported()) {
                return i;
            }
        }
        return portableImplementation();
    }();
    return fastest;
}

const Implementation& portableImplementation() {
    return kImplementations.back();
}

} // namespace sorviken
