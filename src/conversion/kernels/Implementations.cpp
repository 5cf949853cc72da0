/*
 * Holds the table of kernel sets and picks one entry by asking each whether it can run here. The
 * choice itself works on any list of candidates it is given and reports a problem as text instead
 * of printing it. Only implementationInUse reads the environment, prints the complaint and keeps
 * the answer for the rest of the run.
 */
#include "Implementations.h"

#include "avx2/Avx2Kernels.h"
#include "avx512/Avx512Kernels.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <errno.h>

namespace sorviken {

namespace {

bool always() {
    return true;
}

// The order matters: fastestOf takes the first supported entry, and portableImplementation takes
// the last.
const std::array<Implementation, 3> kImplementations = {{
    {"avx512", "AVX-512 (F, BW, VBMI, VBMI2, BITALG), BMI1, BMI2 and POPCNT", avx512Supported,
     convertUtf8Avx512, convertWindows1251Avx512},
    {"avx2", "AVX2, BMI and POPCNT", avx2Supported, convertUtf8Avx2, convertWindows1251Avx2},
    {"portable", "nothing", always, nullptr, nullptr},
}};

const Implementation* fastestOf(std::span<const Implementation> candidates) {
    for (const Implementation& i : candidates) {
        if (i.supported()) {
            return &i;
        }
    }
    // Reached only if even the last candidate reports no support; `candidates` must not be empty.
    return &candidates.back();
}

std::string namesOf(std::span<const Implementation> candidates) {
    std::string names;
    for (const Implementation& i : candidates) {
        names += (names.empty() ? "" : ", ") + std::string(i.name);
    }
    return names;
}

} // namespace

std::span<const Implementation> implementations() {
    return kImplementations;
}

const Implementation& fastestImplementation() {
    static const Implementation& fastest = *fastestOf(kImplementations);
    return fastest;
}

const Implementation& portableImplementation() {
    return kImplementations.back();
}

ImplementationChoice chooseImplementation(std::span<const Implementation> candidates,
                                          const char* requested) {
    const Implementation* fastest = fastestOf(candidates);
    if (requested == nullptr || *requested == '\0') {
        return {fastest, {}};
    }
    const std::string_view name = requested;
    const std::string fallback = std::string("; converting through ") + fastest->name;
    for (const Implementation& i : candidates) {
        // The match is exact and minds case: "avx2" is found, "AVX2" ends in the complaint about
        // an unknown name.
        if (name != i.name) {
            continue;
        }
        if (!i.supported()) {
            return {fastest, std::string(kImplementationVariable) + "=" + i.name +
                                 ": this processor has no " + i.needs + fallback};
        }
        return {&i, {}};
    }
    return {fastest, std::string(kImplementationVariable) + "=" + std::string(name) +
                         ": no such implementation (there are " + namesOf(candidates) + ")" +
                         fallback};
}

const Implementation& implementationInUse() {
    // The initializer of a local static runs once, even when several threads call at the same
    // time, so later changes to the variable have no effect. The reference stays valid after
    // `choice` is gone because it points into kImplementations.
    static const Implementation& inUse = []() -> const Implementation& {
        const ImplementationChoice choice =
            chooseImplementation(kImplementations, std::getenv(kImplementationVariable));
        if (!choice.complaint.empty()) {
            std::fprintf(stderr, "%s: %s\n", program_invocation_short_name,
                         choice.complaint.c_str());
        }
        return *choice.implementation;
    }();
    return inUse;
}

} // namespace sorviken
