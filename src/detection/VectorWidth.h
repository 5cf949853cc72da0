#pragma once

// How wide a vector the detection's own vector ways (ByteClassMasks,
// WordWriting) may use: never wider than the conversion core's
// implementation in use names, so that SORVIKEN_IMPLEMENTATION, which
// forces the core's implementation for bug reports and benchmarks, holds
// the whole of the automatic direction to it.

#include <cstdint>
#include <string_view>

namespace sorviken::detection {

// Narrowest first, so that widths compare as numbers.
enum class VectorWidth : std::uint8_t {
    None,   // byte by byte
    Sse2,   // 16 bytes
    Avx2,   // 32 bytes
    Avx512, // 64 bytes, with AVX-512's masks and byte permutes
};

// The widest way that the implementation of this name allows: "avx512"
// what the processor has, "avx2" at most AVX2, and the portable code SSE2.
// SSE2 is part of every x86-64 processor (the architecture's baseline,
// which the compiler itself assumes), so the portable code there uses it
// as it uses any other instruction; elsewhere it means the plain ways.
VectorWidth widestVectorFor(std::string_view implementationName);

// widestVectorFor the implementation in use (implementationInUse()).
VectorWidth widestVectorInUse();

// The widest way this processor runs: each width with the instruction sets
// that VectorTargets.h names for it. Each way runs where both this and
// widestVectorInUse allow it.
VectorWidth widestVectorOfThisProcessor();

} // namespace sorviken::detection
