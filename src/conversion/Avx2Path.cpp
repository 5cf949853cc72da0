// The AVX2 kernels: 32 bytes at a time. AVX2 has neither a byte permute
// over a whole table nor byte compression, so a table of 256 entries is
// looked up sixteen entries at a time by byte shuffles, and the output is
// packed by byte shuffles through tables of patterns (Avx2Tables.h).

#include "VectorKernels.h"

#include "Avx2Tables.h"
#include "UnicodeConversion.h"
#include "Utf8.h"

#include <cstddef>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#define SORVIKEN_HAVE_AVX2 1
#include <immintrin.h>
#endif

namespace sorviken {

#if SORVIKEN_HAVE_AVX2

#define SORVIKEN_AVX2_CODE __attribute__((target("avx2,bmi,popcnt")))

namespace {

using namespace avx2;

constexpr std::ptrdiff_t kBlockSize = 32;

// The slices of a SliceDeltas in registers, each in both lanes, looked up
// by all 32 bytes of an index vector at once. Each slice answers an index
// that lies in it from its sixteen entries, and zero for any other index;
// the answers add up by exclusive or.
template <int Tables> struct DeltaLookup {
    __m256i sliceStart[16]; // in every byte
    __m256i delta[16][Tables];
    int slices;

    SORVIKEN_AVX2_CODE explicit DeltaLookup(const SliceDeltas<Tables>& deltas)
        : slices(deltas.count) {
        for (int s = 0; s < slices; ++s) {
            sliceStart[s] = _mm256_set1_epi8(static_cast<char>(deltas.start[s]));
            for (int t = 0; t < Tables; ++t) {
                delta[s][t] = _mm256_broadcastsi128_si256(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(deltas.delta[s][t].data())));
            }
        }
    }

    SORVIKEN_AVX2_CODE void operator()(__m256i index, __m256i (&deltas)[Tables]) const {
        for (__m256i& d : deltas) {
            d = _mm256_setzero_si256();
        }
        for (int s = 0; s < slices; ++s) {
            // Within the slice, the offset plus 0x70 stays below 0x80 and
            // keeps the offset in its low nibble; outside it, the sum is
            // 0x80 or more, and a shuffle gives zero for that.
            const __m256i offset =
                _mm256_adds_epu8(_mm256_xor_si256(index, sliceStart[s]), _mm256_set1_epi8(0x70));
            for (int t = 0; t < Tables; ++t) {
                deltas[t] = _mm256_xor_si256(deltas[t], _mm256_shuffle_epi8(delta[s][t], offset));
            }
        }
    }
};

// Picks bytes of a register by two patterns of eight, the second one for
// its high half, and stores what each picked: the second right after what
// the first picked.
SORVIKEN_AVX2_CODE void storePicked(char* o, __m128i bytes, const PickPatterns& patterns,
                                    unsigned lowIndex, unsigned highIndex, int lowCount) {
    const __m128i pattern = _mm_set_epi64x(static_cast<long long>(patterns.high[highIndex]),
                                           static_cast<long long>(patterns.low[lowIndex]));
    const __m128d picked = _mm_castsi128_pd(_mm_shuffle_epi8(bytes, pattern));
    // The output has no alignment: the halves go through memcpy, which the
    // compiler turns into the same two unaligned 8-byte stores.
    double low;
    double high;
    _mm_storel_pd(&low, picked);
    _mm_storeh_pd(&high, picked);
    std::memcpy(o, &low, sizeof low);
    std::memcpy(o + lowCount, &high, sizeof high);
}

// Writes the output of eight input bytes, whose first and second bytes lie
// interleaved in `pairs`; `first` and `second` say which are written (bit j
// for input byte j). Stores sixteen bytes at most.
SORVIKEN_AVX2_CODE void writePacked(char* o, __m128i pairs, unsigned first, unsigned second) {
    const unsigned lowIndex = (first & 0x0F) | (second & 0x0F) << 4;
    const unsigned highIndex = (first >> 4 & 0x0F) | (second & 0xF0);
    storePicked(o, pairs, kPackings, lowIndex, highIndex, __builtin_popcount(lowIndex));
}

// Writes the first bytes of eight input bytes and the second bytes that
// `second` says, from `pairs` as above. Stores sixteen bytes.
SORVIKEN_AVX2_CODE void writeWidened(char* o, __m128i pairs, unsigned second) {
    const __m128i pattern =
        _mm_load_si128(reinterpret_cast<const __m128i*>(kWidenings[second].pattern.data()));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_shuffle_epi8(pairs, pattern));
}

// Writes those of sixteen bytes that `kept` says. Stores sixteen bytes.
SORVIKEN_AVX2_CODE void writeNarrowed(char* o, __m128i bytes, unsigned kept) {
    storePicked(o, bytes, kNarrowings, kept & 0xFF, kept >> 8, __builtin_popcount(kept & 0xFF));
}

SORVIKEN_AVX2_CODE std::uint32_t maskOf(__m256i bytes) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(bytes));
}

SORVIKEN_AVX2_CODE __m256i equalTo(__m256i bytes, int byte) {
    return _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(static_cast<char>(byte)));
}

} // namespace

bool avx2Available() {
    static const bool available = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
               __builtin_cpu_supports("popcnt");
    }();
    return available;
}

SORVIKEN_AVX2_CODE
const Byte* convertUtf8Avx2(Direction direction, const Byte* p, const Byte* end, char*& out) {
    const VectorTable& table = kVectorTables[directionIndex(direction)];
    const DeltaLookup<2> lookup(kUtf8Deltas[directionIndex(direction)]);

    char* o = out;
    // The block before, and which of this block's first bytes end a
    // character begun there: a pair's lead, or № where it changes, may lie
    // in the last bytes of a block and be converted with the block, its
    // other bytes written nothing in the next one.
    __m256i previous = _mm256_setzero_si256();
    std::uint32_t continuedSilent = 0;
    // Each block also reads the two bytes after it.
    while (end - p >= kBlockSize + 2) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
        const __m256i nextButOne = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 2));
        // Each byte's predecessor; none before the first block, which
        // begins no character that can change.
        const __m256i before =
            _mm256_alignr_epi8(bytes, _mm256_permute2x128_si256(previous, bytes, 0x21), 15);

        // ASCII, and D0 or D1 followed by a continuation byte, are looked up
        // by their keys (a pair at its continuation byte, its lead writes
        // nothing). Every other byte is written as it is.
        const __m256i continuationMask = _mm256_set1_epi8(char(0xC0));
        const __m256i isAscii = _mm256_cmpgt_epi8(bytes, _mm256_set1_epi8(-1));
        const __m256i isContinuation = equalTo(_mm256_and_si256(bytes, continuationMask), 0x80);
        const __m256i afterD1 = equalTo(before, 0xD1);
        const __m256i isPairEnd =
            _mm256_and_si256(isContinuation, _mm256_or_si256(equalTo(before, 0xD0), afterD1));
        const __m256i isPairLead =
            _mm256_and_si256(_mm256_or_si256(equalTo(bytes, 0xD0), equalTo(bytes, 0xD1)),
                             equalTo(_mm256_and_si256(next, continuationMask), 0x80));
        const std::uint32_t ascii = maskOf(isAscii);
        const std::uint32_t pairLead = maskOf(isPairLead);
        const std::uint32_t keyed = ascii | maskOf(isPairEnd);

        const __m256i pairKey =
            _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(bytes, _mm256_set1_epi8(0x3F)),
                                            _mm256_set1_epi8(char(0x80))),
                            _mm256_and_si256(afterD1, _mm256_set1_epi8(0x40)));
        const __m256i key = _mm256_blendv_epi8(bytes, pairKey, bytes);
        __m256i deltas[2];
        lookup(key, deltas);
        // At a pair's continuation byte, its first byte is the lead before it.
        const __m256i unchangedFirst = _mm256_blendv_epi8(bytes, before, bytes);
        __m256i first = _mm256_blendv_epi8(bytes, _mm256_xor_si256(unchangedFirst, deltas[0]),
                                           _mm256_or_si256(isAscii, isPairEnd));
        const __m256i second = _mm256_xor_si256(bytes, deltas[1]);

        // № becomes one byte, written at its first byte, where it changes.
        std::uint32_t numeroSign = 0;
        if (table.convertsNumeroSign) {
            const __m256i isNumeroSign =
                _mm256_and_si256(equalTo(bytes, 0xE2),
                                 _mm256_and_si256(equalTo(next, 0x84), equalTo(nextButOne, 0x96)));
            first = _mm256_blendv_epi8(first, _mm256_set1_epi8(static_cast<char>(table.numeroSign)),
                                       isNumeroSign);
            numeroSign = maskOf(isNumeroSign);
        }
        const std::uint64_t silent = std::uint64_t{pairLead} | std::uint64_t{numeroSign} << 1 |
                                     std::uint64_t{numeroSign} << 2 | continuedSilent;

        unsigned taken = 32;
        if (end - p < 2 * kBlockSize + 2) {
            // No block follows: a character begun in the last bytes and
            // ending beyond them is left for the portable path.
            const std::uint32_t unfinished = (pairLead & 0x80000000u) | (numeroSign & 0xC0000000u);
            if (unfinished != 0) {
                taken = static_cast<unsigned>(__builtin_ctz(unfinished));
            }
        }
        // A character that becomes three bytes (# into №, its first byte
        // from E0 up) ends the block; it is rare.
        const std::uint32_t becomesThree =
            maskOf(_mm256_cmpeq_epi8(_mm256_max_epu8(first, _mm256_set1_epi8(char(0xE0))), first)) &
            ascii & static_cast<std::uint32_t>((1ull << taken) - 1);
        if (becomesThree != 0) [[unlikely]] {
            taken = static_cast<unsigned>(__builtin_ctz(becomesThree));
        }
        const auto inTaken = static_cast<std::uint32_t>((1ull << taken) - 1);
        const std::uint32_t written = ~static_cast<std::uint32_t>(silent) & inTaken;
        const std::uint32_t twoBytes = maskOf(first) & keyed & written;

        // Interleaved: input bytes 0-7 and 16-23 in `low`, 8-15 and 24-31 in
        // `high`, one lane each. Each part writes at an offset counted from
        // the masks, so the stores do not wait on one another. The common
        // blocks take shorter ways: every byte written once, or every byte
        // written with some second bytes, or some bytes silent and no second
        // bytes.
        const std::uint32_t all = ~0u;
        const auto countBelow = [](std::uint32_t mask, unsigned inputBytes) {
            return __builtin_popcount(mask & ((1u << inputBytes) - 1));
        };
        if (written == all && twoBytes == 0) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), first);
        } else if (written == all) {
            const __m256i low = _mm256_unpacklo_epi8(first, second);
            const __m256i high = _mm256_unpackhi_epi8(first, second);
            const auto at = [&](unsigned inputBytes) {
                return o + inputBytes + countBelow(twoBytes, inputBytes);
            };
            writeWidened(o, _mm256_castsi256_si128(low), twoBytes & 0xFF);
            writeWidened(at(8), _mm256_castsi256_si128(high), twoBytes >> 8 & 0xFF);
            writeWidened(at(16), _mm256_extracti128_si256(low, 1), twoBytes >> 16 & 0xFF);
            writeWidened(at(24), _mm256_extracti128_si256(high, 1), twoBytes >> 24);
        } else if (twoBytes == 0) {
            writeNarrowed(o, _mm256_castsi256_si128(first), written & 0xFFFF);
            writeNarrowed(o + countBelow(written, 16), _mm256_extracti128_si256(first, 1),
                          written >> 16);
        } else {
            const __m256i low = _mm256_unpacklo_epi8(first, second);
            const __m256i high = _mm256_unpackhi_epi8(first, second);
            const auto at = [&](unsigned inputBytes) {
                return o + countBelow(written, inputBytes) + countBelow(twoBytes, inputBytes);
            };
            writePacked(o, _mm256_castsi256_si128(low), written & 0xFF, twoBytes & 0xFF);
            writePacked(at(8), _mm256_castsi256_si128(high), written >> 8 & 0xFF,
                        twoBytes >> 8 & 0xFF);
            writePacked(at(16), _mm256_extracti128_si256(low, 1), written >> 16 & 0xFF,
                        twoBytes >> 16 & 0xFF);
            writePacked(at(24), _mm256_extracti128_si256(high, 1), written >> 24, twoBytes >> 24);
        }
        o += __builtin_popcount(written) + __builtin_popcount(twoBytes);

        p += taken;
        if (taken < 32) {
            if (becomesThree == 0) {
                break; // before a character left to the portable path
            }
            o += writeUtf8(convertUtf16Unit(direction, static_cast<char16_t>(*p)), o);
            ++p;
            // The next block starts after an ASCII byte, and nothing of the
            // block reaches into it.
            previous = _mm256_setzero_si256();
            continuedSilent = 0;
            continue;
        }
        previous = bytes;
        continuedSilent = static_cast<std::uint32_t>(silent >> 32);
    }
    out = o;
    return p;
}

SORVIKEN_AVX2_CODE
Byte* convertWindows1251Avx2(Direction direction, Byte* p, Byte* end) {
    const DeltaLookup<1> lookup(kWindows1251Deltas[directionIndex(direction)]);
    while (end - p >= kBlockSize) {
        __m256i* block = reinterpret_cast<__m256i*>(p);
        const __m256i bytes = _mm256_loadu_si256(block);
        __m256i deltas[1];
        lookup(bytes, deltas);
        _mm256_storeu_si256(block, _mm256_xor_si256(bytes, deltas[0]));
        p += kBlockSize;
    }
    return p;
}

#else

bool avx2Available() {
    return false;
}

const std::uint8_t* convertUtf8Avx2(Direction, const std::uint8_t* p, const std::uint8_t*, char*&) {
    return p;
}

std::uint8_t* convertWindows1251Avx2(Direction, std::uint8_t* p, std::uint8_t*) {
    return p;
}

#endif

} // namespace sorviken
