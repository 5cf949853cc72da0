#pragma once

// The instruction sets of each vector width the detection's own vector
// ways use (VectorWidth.h), named once: the target of the functions that
// use them, and the processor's check that it has them all. x86-64 only.

// Each width's sets, as `part(name)` for all but the last and `last(name)`.
#define SORVIKEN_DETECTION_AVX2_SETS(part, last) last("avx2")
#define SORVIKEN_DETECTION_AVX512_SETS(part, last)                                                 \
    part("avx512f") part("avx512bw") part("avx512vbmi") part("avx512vbmi2") part("bmi2")           \
        last("popcnt")

#define SORVIKEN_DETECTION_TARGET_PART(name) name ","
#define SORVIKEN_DETECTION_TARGET_LAST(name) name
#define SORVIKEN_DETECTION_CHECK_PART(name) __builtin_cpu_supports(name)&&
#define SORVIKEN_DETECTION_CHECK_LAST(name) __builtin_cpu_supports(name)

// The attribute of a function that uses a width's sets.
#define SORVIKEN_DETECTION_AVX2                                                                    \
    __attribute__((target(SORVIKEN_DETECTION_AVX2_SETS(SORVIKEN_DETECTION_TARGET_PART,             \
                                                       SORVIKEN_DETECTION_TARGET_LAST))))
#define SORVIKEN_DETECTION_AVX512                                                                  \
    __attribute__((target(SORVIKEN_DETECTION_AVX512_SETS(SORVIKEN_DETECTION_TARGET_PART,           \
                                                         SORVIKEN_DETECTION_TARGET_LAST))))

// Whether the processor has a width's sets (after __builtin_cpu_init()).
#define SORVIKEN_DETECTION_HAS_AVX2                                                                \
    (SORVIKEN_DETECTION_AVX2_SETS(SORVIKEN_DETECTION_CHECK_PART, SORVIKEN_DETECTION_CHECK_LAST))
#define SORVIKEN_DETECTION_HAS_AVX512                                                              \
    (SORVIKEN_DETECTION_AVX512_SETS(SORVIKEN_DETECTION_CHECK_PART, SORVIKEN_DETECTION_CHECK_LAST))
