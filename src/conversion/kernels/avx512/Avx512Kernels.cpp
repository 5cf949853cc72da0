// The AVX-512 kernels, with byte permutes for the table lookups and byte
// compression for the output (AVX-512 VBMI and VBMI2, as in AMD Zen 4 and
// Intel Ice Lake and later). The UTF-8 kernel steps a fixed 64 bytes from
// block to block (planUtf8Stride), so the processor loads and converts the
// next blocks while it packs the one before, and writes № for # itself.

#include "Avx512Kernels.h"

#include "Utf16ToVectorKeys.h"
#include "Utf8BlockPlan.h"
#include "WalkToWindows1251Bytes.h"

#include <algorithm>
#include <bit>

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

SORVIKEN_AVX512_CODE __mmask64 equalTo(__m512i bytes, int byte) {
    return _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(static_cast<char>(byte)));
}

// The third byte of №, which # writes where it becomes № (Utf16ToVectorKeys.h
// checks that the one character that leaves the keys is №).
constexpr Byte kNumeroSignThirdByte = [] {
    char bytes[kMaxUtf8SequenceLength] = {};
    writeUtf8(kNumeroSign, bytes);
    return static_cast<Byte>(bytes[2]);
}();

// Each input byte writes up to three bytes: the byte it writes first, its
// second byte and the third byte of №. The output of a block is packed by
// compression from parts in which each input byte has a place for each of
// its bytes: two parts of 32 input bytes with two places each, or, where #
// becomes № in the block, four parts of 16 input bytes with three places.
// For each part, byte j of the pattern picks byte j's source for a two-source
// permute of the first bytes (below 64) and the second bytes (64 and up).
struct PackingPatterns {
    alignas(64) Byte twoPlaces[2][64];
    alignas(64) Byte threePlaces[4][64];
};

constexpr PackingPatterns kPackingPatterns = [] {
    PackingPatterns patterns{};
    for (int j = 0; j < 64; ++j) {
        for (int part = 0; part < 2; ++part) {
            patterns.twoPlaces[part][j] = static_cast<Byte>((32 * part + j / 2) | (j % 2) << 6);
        }
        for (int part = 0; part < 4; ++part) {
            // The third place of each byte takes the third byte of № later.
            const int byte = 16 * part + std::min(j, 47) / 3;
            patterns.threePlaces[part][j] = static_cast<Byte>(byte | (j % 3 == 1 ? 64 : 0));
        }
    }
    return patterns;
}();

// In a part of three places, the first place of each of its 16 input
// bytes, and the third place.
constexpr std::uint64_t kFirstOfThree = 0x249249249249ull;
constexpr std::uint64_t kThirdOfThree = kFirstOfThree << 2;

// Spreads 32 or 16 bits of a mask over every second or third bit.
SORVIKEN_AVX512_CODE std::uint64_t everySecondBit(std::uint64_t bits) {
    return _pdep_u64(bits, 0x5555555555555555ull);
}
SORVIKEN_AVX512_CODE std::uint64_t everyThirdBit(std::uint64_t bits) {
    return _pdep_u64(bits, kFirstOfThree);
}

// Writes the parts of a block, each compressed to the bytes it keeps, in
// turn; returns where the output ends.
SORVIKEN_AVX512_CODE char* writeTwoPlaces(char* o, __m512i first, __m512i second,
                                          const Utf8BlockPlan& plan) {
    for (int part = 0; part < 2; ++part) {
        const unsigned shift = 32 * part;
        const std::uint64_t keep = everySecondBit(plan.written >> shift & 0xFFFFFFFFu) |
                                   everySecondBit(plan.twoBytes >> shift & 0xFFFFFFFFu) << 1;
        const __m512i pattern = _mm512_load_si512(kPackingPatterns.twoPlaces[part]);
        const __m512i places = _mm512_permutex2var_epi8(first, pattern, second);
        _mm512_storeu_si512(o, _mm512_maskz_compress_epi8(keep, places));
        o += _mm_popcnt_u64(keep);
    }
    return o;
}

SORVIKEN_AVX512_CODE char* writeThreePlaces(char* o, __m512i first, __m512i second,
                                            const Utf8BlockPlan& plan) {
    const __m512i third = _mm512_set1_epi8(static_cast<char>(kNumeroSignThirdByte));
    for (int part = 0; part < 4; ++part) {
        const unsigned shift = 16 * part;
        const std::uint64_t keep = everyThirdBit(plan.written >> shift & 0xFFFF) |
                                   everyThirdBit(plan.twoBytes >> shift & 0xFFFF) << 1 |
                                   everyThirdBit(plan.threeBytes >> shift & 0xFFFF) << 2;
        const __m512i pattern = _mm512_load_si512(kPackingPatterns.threePlaces[part]);
        const __m512i places = _mm512_mask_blend_epi8(
            kThirdOfThree, _mm512_permutex2var_epi8(first, pattern, second), third);
        _mm512_storeu_si512(o, _mm512_maskz_compress_epi8(keep, places));
        o += _mm_popcnt_u64(keep);
    }
    return o;
}

// Converts 64 bytes at a time, each block at a fixed stride from the one
// before (see planUtf8Stride), as long as 66 bytes are left: the last block
// looks at two bytes after it, for a pair or № that it cuts.
SORVIKEN_AVX512_CODE
Utf8KernelResult utf8Blocks(Direction direction, const Byte* p, const Byte* end, char* o) {
    const VectorTable& table = kVectorTables[directionIndex(direction)];
    const Lookup firstByte(table.firstByte.data());
    const Lookup secondByte(table.secondByte.data());
    const __m512i numeroSign = _mm512_set1_epi8(static_cast<char>(table.numeroSign));

    std::uint64_t carried = 0;
    for (; end - p >= kKernelMinimumInput; p += 64) {
        const __m512i bytes = _mm512_loadu_si512(p);
        const __m512i next = _mm512_loadu_si512(p + 1);

        // ASCII is looked up by its own byte, a pair at its lead by the key
        // of its character: a continuation byte is 80..BF, the key of D0 xx
        // already, and D1 adds 40. Every other byte writes itself.
        const __mmask64 ascii = ~_mm512_movepi8_mask(bytes);
        // Read as signed, the continuation bytes 80..BF are exactly those below C0.
        const __mmask64 nextIsContinuation =
            _mm512_cmplt_epi8_mask(next, _mm512_set1_epi8(static_cast<char>(0xC0)));
        const __mmask64 leadD1 = equalTo(bytes, 0xD1);
        const __mmask64 pairLead = (equalTo(bytes, 0xD0) | leadD1) & nextIsContinuation;
        const __m512i pairKey = _mm512_mask_add_epi8(next, leadD1, next, _mm512_set1_epi8(0x40));
        const __m512i key = _mm512_mask_blend_epi8(pairLead, bytes, pairKey);
        const __m512i first = firstByte(key);
        const __m512i second = secondByte(key);

        __m512i written = _mm512_mask_blend_epi8(ascii | pairLead, bytes, first);
        // № becomes one byte, written at its first byte, where it changes.
        __mmask64 numero = 0;
        if (table.convertsNumeroSign) {
            // Most blocks hold no E2, which would begin №.
            const __mmask64 e2 = equalTo(bytes, 0xE2);
            if (e2 != 0) {
                const __m512i nextButOne = _mm512_loadu_si512(p + 2);
                numero = e2 & equalTo(next, 0x84) & equalTo(nextButOne, 0x96);
                written = _mm512_mask_blend_epi8(numero, written, numeroSign);
            }
        }

        const Utf8BlockPlan plan = planUtf8Stride(
            {.ascii = ascii,
             .pairLead = pairLead,
             .numeroSign = numero,
             .convertedFirstHigh = _mm512_movepi8_mask(first),
             .convertedFirstFromE0 = _mm512_cmpge_epu8_mask(first, _mm512_set1_epi8(char(0xE0)))},
            carried);
        carried = plan.carried;
        o = plan.threeBytes == 0 ? writeTwoPlaces(o, written, second, plan)
                                 : writeThreePlaces(o, written, second, plan);
    }
    return {p + std::popcount(carried), o};
}

SORVIKEN_AVX512_CODE
Byte* windows1251Blocks(Direction direction, Byte* p, Byte* end) {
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
    return utf8Blocks(direction, in, end, out);
}

std::uint8_t* convertWindows1251Avx512(Direction direction, std::uint8_t* begin,
                                       std::uint8_t* end) {
    if (direction == Direction::None) {
        return begin;
    }
    return windows1251Blocks(direction, begin, end);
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
