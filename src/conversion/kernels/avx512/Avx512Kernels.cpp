// The AVX-512 kernels, with byte permutes for the table lookups and byte
// compression for the output (AVX-512 VBMI and VBMI2, as in AMD Zen 4 and
// Intel Ice Lake and later).

#include "Avx512Kernels.h"

#include "Utf16ToVectorKeys.h"
#include "Utf8BlockPlan.h"
#include "WalkToWindows1251Bytes.h"

#if defined(__x86_64__) && defined(__GNUC__)
#define SORVIKEN_HAVE_AVX512 1
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace sorviken {

#if SORVIKEN_HAVE_AVX512

#define SORVIKEN_AVX512_CODE                                                                       \
    __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi,bmi2,popcnt")))

namespace {

using Byte = std::uint8_t;

// A table of 256 bytes in four registers.
struct Lookup {
    __m512i quarter[4];

    SORVIKEN_AVX512_CODE explicit Lookup(const Byte* table) {
        for (int i = 0; i < 4; ++i) {
            quarter[i] = _mm512_loadu_si512(table + 64 * i);
        }
    }

    // The entry of each byte of `index`.
    SORVIKEN_AVX512_CODE __m512i operator()(__m512i index) const {
        const __m512i low = _mm512_permutex2var_epi8(quarter[0], index, quarter[1]);
        const __m512i high = _mm512_permutex2var_epi8(quarter[2], index, quarter[3]);
        return _mm512_mask_blend_epi8(_mm512_movepi8_mask(index), low, high);
    }
};

// Spreads the low 32 bits of a mask over the even bits of the result.
SORVIKEN_AVX512_CODE std::uint64_t evenBits(std::uint64_t bits) {
    return _pdep_u64(bits & 0xFFFFFFFFu, 0x5555555555555555ull);
}

SORVIKEN_AVX512_CODE __mmask64 equalTo(__m512i bytes, int byte) {
    return _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(static_cast<char>(byte)));
}

SORVIKEN_AVX512_CODE
Utf8KernelResult convertUtf8(Direction direction, const Byte* p, const Byte* end, char* o) {
    const VectorTable& table = kVectorTables[directionIndex(direction)];
    const Lookup firstByte(table.firstByte.data());
    const Lookup secondByte(table.secondByte.data());

    // Byte j of the output pairs of bytes 0..31 is what byte j / 2 writes
    // first for even j, its second byte for odd j; likewise for bytes
    // 32..63. And each byte moved one place on.
    alignas(64) Byte interleaving[2][64];
    alignas(64) Byte oneOn[64];
    for (int j = 0; j < 64; ++j) {
        interleaving[0][j] = static_cast<Byte>((j >> 1) | (j & 1) << 6);
        interleaving[1][j] = static_cast<Byte>((32 + (j >> 1)) | (j & 1) << 6);
        oneOn[j] = static_cast<Byte>(j == 0 ? 0 : j - 1);
    }
    const __m512i firstHalf = _mm512_load_si512(interleaving[0]);
    const __m512i secondHalf = _mm512_load_si512(interleaving[1]);
    const __m512i movedOn = _mm512_load_si512(oneOn);
    const __m512i numeroSign = _mm512_set1_epi8(static_cast<char>(table.numeroSign));

    while (end - p >= kKernelMinimumInput) {
        const __m512i bytes = _mm512_loadu_si512(p);
        const __m512i next = _mm512_loadu_si512(p + 1);

        // ASCII is looked up by its own byte, a pair at its lead by the key
        // of its character. Every other byte writes itself.
        const __mmask64 ascii = ~_mm512_movepi8_mask(bytes);
        const __mmask64 nextIsContinuation = _mm512_cmpeq_epi8_mask(
            _mm512_and_si512(next, _mm512_set1_epi8(char(0xC0))), _mm512_set1_epi8(char(0x80)));
        const __mmask64 leadD1 = equalTo(bytes, 0xD1);
        const __mmask64 pairLead = (equalTo(bytes, 0xD0) | leadD1) & nextIsContinuation;

        const __m512i pairKey0 = _mm512_or_si512(_mm512_and_si512(next, _mm512_set1_epi8(0x3F)),
                                                 _mm512_set1_epi8(char(0x80)));
        const __m512i pairKey = _mm512_mask_blend_epi8(
            leadD1, pairKey0, _mm512_or_si512(pairKey0, _mm512_set1_epi8(0x40)));
        const __m512i key = _mm512_mask_blend_epi8(pairLead, bytes, pairKey);
        const __m512i first = firstByte(key);
        const __m512i second = secondByte(key);

        // What each byte writes first: a pair's continuation byte writes the
        // second byte of the pair's character, found at the lead.
        __m512i written = _mm512_mask_blend_epi8(ascii | pairLead, bytes, first);
        written = _mm512_mask_blend_epi8(pairLead << 1, written,
                                         _mm512_permutex2var_epi8(second, movedOn, second));

        // № becomes one byte, written at its first byte, where it changes.
        __mmask64 numero = 0;
        if (table.convertsNumeroSign) {
            const __m512i nextButOne = _mm512_loadu_si512(p + 2);
            numero = equalTo(bytes, 0xE2) & equalTo(next, 0x84) & equalTo(nextButOne, 0x96);
            written = _mm512_mask_blend_epi8(numero, written, numeroSign);
        }

        const Utf8BlockPlan plan = planUtf8Block(
            {.ascii = ascii,
             .pairLead = pairLead,
             .numeroSign = numero,
             .convertedFirstHigh = _mm512_movepi8_mask(first),
             .convertedFirstFromE0 = _mm512_cmpge_epu8_mask(first, _mm512_set1_epi8(char(0xE0)))});

        // Each byte's output as two bytes in a row, the second one dropped
        // unless there are two, the silent bytes dropped altogether.
        const std::uint64_t keepFirst = evenBits(plan.written) | evenBits(plan.twoBytes) << 1;
        const std::uint64_t keepSecond =
            evenBits(plan.written >> 32) | evenBits(plan.twoBytes >> 32) << 1;
        const __m512i pairsFirst = _mm512_permutex2var_epi8(written, firstHalf, second);
        const __m512i pairsSecond = _mm512_permutex2var_epi8(written, secondHalf, second);
        _mm512_storeu_si512(o, _mm512_maskz_compress_epi8(keepFirst, pairsFirst));
        o += __builtin_popcountll(keepFirst);
        _mm512_storeu_si512(o, _mm512_maskz_compress_epi8(keepSecond, pairsSecond));
        o += __builtin_popcountll(keepSecond);

        p += plan.taken;
        if (plan.endsConversion) {
            break;
        }
    }
    return {p, o};
}

SORVIKEN_AVX512_CODE
Byte* convertWindows1251(Direction direction, Byte* p, Byte* end) {
    const Lookup table(byteTable(direction).data());
    while (end - p >= 64) {
        _mm512_storeu_si512(p, table(_mm512_loadu_si512(p)));
        p += 64;
    }
    return p;
}

} // namespace

namespace {

// Whether the system saves and restores the state that AVX-512 adds, the
// mask registers and all 512 bits of the 32 vector registers: without it
// the instructions fault even where the processor has them.
bool systemKeepsAvx512State() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0 || (ecx & bit_OSXSAVE) == 0) {
        return false;
    }
    unsigned low = 0, high = 0;
    asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    // XCR0: SSE, AVX, the mask registers, the upper halves of ZMM0-15, ZMM16-31.
    constexpr unsigned kAvx512State = 0x02 | 0x04 | 0x20 | 0x40 | 0x80;
    return (low & kAvx512State) == kAvx512State;
}

} // namespace

bool avx512Supported() {
    static const bool supported = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2") &&
               __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
               __builtin_cpu_supports("popcnt") && systemKeepsAvx512State();
    }();
    return supported;
}

Utf8KernelResult convertUtf8Avx512(Direction direction, const std::uint8_t* in,
                                   const std::uint8_t* end, char* out) {
    if (direction == Direction::None) {
        return {in, out};
    }
    return convertUtf8(direction, in, end, out);
}

std::uint8_t* convertWindows1251Avx512(Direction direction, std::uint8_t* begin,
                                       std::uint8_t* end) {
    if (direction == Direction::None) {
        return begin;
    }
    return convertWindows1251(direction, begin, end);
}

#else

bool avx512Supported() {
    return false;
}

Utf8KernelResult convertUtf8Avx512(Direction, const std::uint8_t* in, const std::uint8_t*,
                                   char* out) {
    return {in, out};
}

std::uint8_t* convertWindows1251Avx512(Direction, std::uint8_t* begin, std::uint8_t*) {
    return begin;
}

#endif

} // namespace sorviken
