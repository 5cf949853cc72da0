// The AVX-512 kernels: 64 bytes at a time, with byte permutes for the
// table lookups and byte compression for the output.

#include "VectorKernels.h"

#include "ByteTables.h"
#include "VectorTables.h"

#if defined(__x86_64__) && defined(__GNUC__)
#define SORVIKEN_HAVE_AVX512 1
#include <immintrin.h>
#endif

namespace sorviken {

#if SORVIKEN_HAVE_AVX512

#define SORVIKEN_VECTOR_CODE                                                                    \
    __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi,bmi2,popcnt")))

namespace {

using Byte = std::uint8_t;

constexpr std::ptrdiff_t kBlockSize = 64;

// A table of 256 bytes in four registers.
struct Lookup {
    __m512i quarter[4];

    SORVIKEN_VECTOR_CODE explicit Lookup(const Byte* table) {
        for (int i = 0; i < 4; ++i) {
            quarter[i] = _mm512_loadu_si512(table + 64 * i);
        }
    }

    // The entry of each byte of `index`.
    SORVIKEN_VECTOR_CODE __m512i operator()(__m512i index) const {
        const __m512i low = _mm512_permutex2var_epi8(quarter[0], index, quarter[1]);
        const __m512i high = _mm512_permutex2var_epi8(quarter[2], index, quarter[3]);
        return _mm512_mask_blend_epi8(_mm512_movepi8_mask(index), low, high);
    }
};

// Spreads the low 32 bits of a mask over the even bits of the result.
SORVIKEN_VECTOR_CODE std::uint64_t evenBits(std::uint64_t bits) {
    return _pdep_u64(bits & 0xFFFFFFFFu, 0x5555555555555555ull);
}

} // namespace

bool avx512Available() {
    static const bool available = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2") &&
               __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
    }();
    return available;
}

SORVIKEN_VECTOR_CODE
const Byte* convertUtf8Avx512(Direction direction, const Byte* p, const Byte* end, char*& out) {
    const VectorTable& table = kVectorTables[directionIndex(direction)];
    const Lookup firstByte(table.firstByte.data());
    const Lookup secondByte(table.secondByte.data());

    // Byte j of the output pairs of characters 0..31 is the first byte of
    // character j / 2 for even j, its second byte for odd j; likewise for
    // characters 32..63.
    alignas(64) Byte interleaving[2][64];
    for (int j = 0; j < 64; ++j) {
        interleaving[0][j] = static_cast<Byte>((j >> 1) | (j & 1) << 6);
        interleaving[1][j] = static_cast<Byte>((32 + (j >> 1)) | (j & 1) << 6);
    }
    const __m512i firstHalf = _mm512_load_si512(interleaving[0]);
    const __m512i secondHalf = _mm512_load_si512(interleaving[1]);

    const __m512i numeroSign = _mm512_set1_epi8(static_cast<char>(table.numeroSign));
    const auto equal = [](__m512i bytes, int byte) SORVIKEN_VECTOR_CODE {
        return _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(static_cast<char>(byte)));
    };

    char* o = out;
    while (end - p >= kBlockSize) {
        const __m512i bytes = _mm512_loadu_si512(p);

        // ASCII, and D0 or D1 followed by a continuation byte, are looked up
        // by their keys (a pair at its continuation byte, its lead writes
        // nothing). Every other byte is written as it is.
        const __mmask64 ascii = ~_mm512_movepi8_mask(bytes);
        const __mmask64 continuation = _mm512_cmpeq_epi8_mask(
            _mm512_and_si512(bytes, _mm512_set1_epi8(char(0xC0))), _mm512_set1_epi8(char(0x80)));
        const __mmask64 leadD1 = equal(bytes, 0xD1);
        const __mmask64 lead = equal(bytes, 0xD0) | leadD1;
        const __mmask64 pairLead = lead & (continuation >> 1);
        const __mmask64 pairEnd = pairLead << 1;
        const __mmask64 keyed = ascii | pairEnd;

        const __m512i low6 = _mm512_and_si512(bytes, _mm512_set1_epi8(0x3F));
        const __m512i pairKey0 = _mm512_or_si512(low6, _mm512_set1_epi8(char(0x80)));
        const __m512i pairKey = _mm512_mask_blend_epi8(
            leadD1 << 1, pairKey0, _mm512_or_si512(pairKey0, _mm512_set1_epi8(0x40)));
        const __m512i key = _mm512_mask_blend_epi8(ascii, pairKey, bytes);
        __m512i first = _mm512_mask_blend_epi8(keyed, bytes, firstByte(key));
        const __m512i second = secondByte(key);

        // № becomes one byte, written at its first byte, where it changes.
        __mmask64 numero = 0;
        __mmask64 undecided = lead >> 63 << 63; // a lead in the last byte waits for the next block
        if (table.convertsNumeroSign) {
            const __mmask64 e2 = equal(bytes, 0xE2);
            numero = e2 & (equal(bytes, 0x84) >> 1) & (equal(bytes, 0x96) >> 2);
            first = _mm512_mask_blend_epi8(numero, first, numeroSign);
            undecided |= e2 >> 62 << 62;
        }
        const __mmask64 silent = pairLead | numero << 1 | numero << 2;

        // The block is taken up to its first character that becomes three
        // bytes (# into №), or up to a character the next block decides.
        const __mmask64 becomesThree =
            _mm512_cmpge_epu8_mask(first, _mm512_set1_epi8(char(0xE0))) & ascii;
        const __mmask64 stops = becomesThree | undecided;
        const unsigned taken = stops == 0 ? 64 : static_cast<unsigned>(__builtin_ctzll(stops));
        if (taken == 0) {
            break;
        }
        const __mmask64 inTaken = taken == 64 ? ~0ull : (1ull << taken) - 1;
        const __mmask64 written = ~silent & inTaken;
        const __mmask64 twoBytes = _mm512_movepi8_mask(first) & keyed & written;

        // Each byte's output as two bytes in a row, the second one dropped
        // unless there are two, the silent bytes dropped altogether.
        const std::uint64_t keepFirst = evenBits(written) | evenBits(twoBytes) << 1;
        const std::uint64_t keepSecond = evenBits(written >> 32) | evenBits(twoBytes >> 32) << 1;
        const __m512i pairsFirst = _mm512_permutex2var_epi8(first, firstHalf, second);
        const __m512i pairsSecond = _mm512_permutex2var_epi8(first, secondHalf, second);
        _mm512_storeu_si512(o, _mm512_maskz_compress_epi8(keepFirst, pairsFirst));
        o += __builtin_popcountll(keepFirst);
        _mm512_storeu_si512(o, _mm512_maskz_compress_epi8(keepSecond, pairsSecond));
        o += __builtin_popcountll(keepSecond);

        p += taken;
        if (taken < 64 && (becomesThree >> taken & 1)) {
            break; // before a character the vector path does not take
        }
    }
    out = o;
    return p;
}

SORVIKEN_VECTOR_CODE
Byte* convertWindows1251Avx512(Direction direction, Byte* p, Byte* end) {
    const Lookup table(byteTable(direction).data());
    while (end - p >= kBlockSize) {
        _mm512_storeu_si512(p, table(_mm512_loadu_si512(p)));
        p += kBlockSize;
    }
    return p;
}

#else

bool avx512Available() { return false; }

const std::uint8_t* convertUtf8Avx512(Direction, const std::uint8_t* p, const std::uint8_t*,
                                      char*&) {
    return p;
}

std::uint8_t* convertWindows1251Avx512(Direction, std::uint8_t* p, std::uint8_t*) { return p; }

#endif

} // namespace sorviken
