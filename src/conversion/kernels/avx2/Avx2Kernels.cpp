// The AVX2 kernels. AVX2 has neither a byte permute over a whole table nor
// byte compression, so a table of 256 entries is looked up sixteen entries
// at a time by byte shuffles (VectorKeysToAvx2Slices.h), and the output is
// packed by byte shuffles through a table of patterns (Avx2Patterns.h).
// # where it becomes № is written here too, away from the common path.
// Each direction has its own copy of the code, with its tables built in.

#include "Avx2Kernels.h"

#include "Avx2Patterns.h"
#include "Utf16ToVectorKeys.h"
#include "Utf8BlockPlan.h"
#include "VectorKeysToAvx2Slices.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#define SORVIKEN_HAVE_AVX2 1
#include <immintrin.h>
#endif

namespace sorviken {

#if SORVIKEN_HAVE_AVX2

#define SORVIKEN_AVX2_CODE __attribute__((target("avx2,bmi,popcnt")))
#define SORVIKEN_AVX2_INLINE SORVIKEN_AVX2_CODE inline __attribute__((always_inline))

namespace {

using namespace avx2;

// The two chains of slices (see SliceChain) in which the UTF-8 kernel looks
// its keys up: one for ASCII, one for the pairs.
enum class Keys { Ascii, Pairs };

constexpr const SliceChain& keyChain(Direction d, Keys k) {
    const KeyChains& chains = kKeyChains[directionIndex(d)];
    return k == Keys::Ascii ? chains.ascii : chains.pairs;
}

// A chain's slices as vectors: each slice's entries in both lanes, from
// the chain's first slice on.
struct ChainVectors {
    alignas(32) std::array<std::array<Byte, 32>, 8> entries{};
};

constexpr ChainVectors chainVectors(const SliceChain& chain) {
    ChainVectors v;
    for (int s = 0; s < 8 - chain.first; ++s) {
        for (int i = 0; i < 32; ++i) {
            v.entries[s][i] = chain.telescoped[s][i % 16];
        }
    }
    return v;
}

struct Vector {
    alignas(32) std::array<std::uint8_t, 32> bytes{};
};

constexpr Vector filledWith(int byte) {
    Vector v;
    v.bytes.fill(static_cast<std::uint8_t>(byte));
    return v;
}

// The bytes that the kernels need in every place of a vector.
inline constexpr std::array<std::uint8_t, 10> kFilledBytes = {0x01, 0x40, 0x70, 0x84, 0x96,
                                                              0xC0, 0xD0, 0xD1, 0xE2, 0xFF};

// Every constant vector of a direction's kernels in one object, which the
// loops reach through a pointer that the compiler cannot see through (see
// opaque): they take each vector from memory where it is used, where the
// compiler would otherwise build the vectors in registers, crowding out the
// working values, or find each one's address anew.
struct Constants {
    std::array<Vector, kFilledBytes.size()> filled;
    Vector numeroSign;                  // what № becomes, where it changes
    Vector escape;                      // the key that becomes №, where there is one
    std::array<ChainVectors, 2> chains; // by Keys
    std::array<Vector, 8> sliceStart;   // 16 times the slice
    // The Windows-1251 byte table's slices (see SliceDeltas): each one's
    // first byte, and its differences, in both lanes.
    std::array<Vector, 16> windows1251Start;
    std::array<Vector, 16> windows1251Delta;

    template <int B> SORVIKEN_AVX2_INLINE __m256i fill() const {
        constexpr std::size_t i = [] {
            std::size_t at = 0;
            while (kFilledBytes[at] != B) {
                ++at; // past the end, compilation fails: add B to kFilledBytes
            }
            return at;
        }();
        return load(filled[i]);
    }
    SORVIKEN_AVX2_INLINE static __m256i load(const std::array<std::uint8_t, 32>& bytes) {
        return _mm256_load_si256(reinterpret_cast<const __m256i*>(bytes.data()));
    }
    SORVIKEN_AVX2_INLINE static __m256i load(const Vector& v) { return load(v.bytes); }
};

constexpr Constants constantsOf(Direction d) {
    Constants c;
    for (std::size_t i = 0; i < kFilledBytes.size(); ++i) {
        c.filled[i] = filledWith(kFilledBytes[i]);
    }
    c.numeroSign = filledWith(kVectorTables[directionIndex(d)].numeroSign);
    c.escape = filledWith(kKeyConversions[directionIndex(d)].escape);
    for (Keys k : {Keys::Ascii, Keys::Pairs}) {
        c.chains[static_cast<int>(k)] = chainVectors(keyChain(d, k));
    }
    for (int slice = 0; slice < 8; ++slice) {
        c.sliceStart[slice] = filledWith(16 * slice);
    }
    const SliceDeltas& windows1251 = kWindows1251Deltas[directionIndex(d)];
    for (int s = 0; s < windows1251.count; ++s) {
        c.windows1251Start[s] = filledWith(windows1251.start[s]);
        for (int i = 0; i < 32; ++i) {
            c.windows1251Delta[s].bytes[i] = windows1251.delta[s][i % 16];
        }
    }
    return c;
}

template <Direction D> struct ConstantsOf { static constexpr Constants value = constantsOf(D); };

// The constants through a pointer the compiler cannot follow: where it
// could, it would keep the vectors it loads for one half of a block for the
// other, spilling them to the stack and reading them back.
SORVIKEN_AVX2_INLINE const Constants& opaque(const Constants& c) {
    const void* p = &c;
    asm("" : "+r"(p));
    return *static_cast<const Constants*>(p);
}

// Looks all 32 bytes up in the Windows-1251 byte table's slices at once.
// Each slice answers a byte that lies in it from its sixteen differences,
// and zero for any other byte; the answers add up by exclusive or. Returns
// what each byte changes by.
template <Direction D>
SORVIKEN_AVX2_INLINE __m256i lookUpWindows1251(__m256i bytes, const Constants& c) {
    constexpr int count = kWindows1251Deltas[directionIndex(D)].count;
    __m256i result = _mm256_setzero_si256();
    for (int s = 0; s < count; ++s) {
        // Within the slice, the offset plus 0x70 stays below 0x80 and keeps
        // the offset in its low nibble; outside it, the sum is 0x80 or more,
        // and a shuffle gives zero for that.
        const __m256i offset = _mm256_adds_epu8(
            _mm256_xor_si256(bytes, Constants::load(c.windows1251Start[s])), c.fill<0x70>());
        result = _mm256_xor_si256(
            result, _mm256_shuffle_epi8(Constants::load(c.windows1251Delta[s]), offset));
    }
    return result;
}

// The entries of a chain's slice, by the slice's place among all eight.
template <Direction D, Keys K>
SORVIKEN_AVX2_INLINE __m256i entriesOf(int slice, const Constants& c) {
    return Constants::load(c.chains[static_cast<int>(K)].entries[slice - keyChain(D, K).first]);
}

// Looks each of the 32 keys up in a chain of slices (see SliceChain): an
// ASCII key in the ASCII chain, by itself, any other in the pairs' chain,
// from the top down (by 0xFF less the key). Both chains take the offset of
// the index from each slice's start from one subtraction; each byte takes
// what its own chain adds up to. Returns what each key changes by.
template <Direction D>
SORVIKEN_AVX2_INLINE __m256i lookUpKeys(__m256i key, __m256i isAscii, const Constants& c) {
    constexpr int asciiFirst = keyChain(D, Keys::Ascii).first;
    constexpr int pairsFirst = keyChain(D, Keys::Pairs).first;
    constexpr bool pairsChange = pairsFirst < 8;
    // Where no pair changes, every other key is indexed as 0, below the
    // ASCII chain, which gives it no change.
    const __m256i index = pairsChange
                              ? _mm256_xor_si256(key, _mm256_andnot_si256(isAscii, c.fill<0xFF>()))
                              : _mm256_and_si256(key, isAscii);
    __m256i fromAscii = _mm256_setzero_si256();
    __m256i fromPairs = _mm256_setzero_si256();
    for (int slice = std::min(asciiFirst, pairsFirst); slice < 8; ++slice) {
        const __m256i offset = _mm256_sub_epi8(index, Constants::load(c.sliceStart[slice]));
        if (slice >= asciiFirst) {
            fromAscii = _mm256_xor_si256(
                fromAscii, _mm256_shuffle_epi8(entriesOf<D, Keys::Ascii>(slice, c), offset));
        }
        if (slice >= pairsFirst) {
            fromPairs = _mm256_xor_si256(
                fromPairs, _mm256_shuffle_epi8(entriesOf<D, Keys::Pairs>(slice, c), offset));
        }
    }
    return pairsChange ? _mm256_blendv_epi8(fromPairs, fromAscii, isAscii) : fromAscii;
}

SORVIKEN_AVX2_INLINE std::uint32_t maskOf(__m256i bytes) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(bytes));
}

template <int B> SORVIKEN_AVX2_INLINE __m256i equalTo(__m256i bytes, const Constants& c) {
    return _mm256_cmpeq_epi8(bytes, c.fill<B>());
}

// Each byte of `bytes` moved one place on, the last byte of `before` in the
// first place. The lanes that the shift reads across are put together by an
// extract and an insert, not by a two-source lane permute, which costs
// several times as much on processors that split 256-bit operations.
SORVIKEN_AVX2_INLINE __m256i shiftedOn(__m256i bytes, __m256i before) {
    const __m256i across =
        _mm256_inserti128_si256(_mm256_castsi128_si256(_mm256_extracti128_si256(before, 1)),
                                _mm256_castsi256_si128(bytes), 1);
    return _mm256_alignr_epi8(bytes, across, 15);
}

// One half of a block, converted but not yet packed.
struct Half {
    __m256i written;   // the byte each byte writes first
    __m256i second;    // an ASCII byte's second byte, where it has one
    __m256i pairDelta; // at a pair's lead: what its continuation byte changes by
    std::uint32_t ascii;
    std::uint32_t pairLead;
    std::uint32_t numeroSign;
    std::uint32_t firstHigh;
    std::uint32_t firstFromE0;
};

template <Direction D> SORVIKEN_AVX2_INLINE Half convertHalf(const Byte* q, const Constants& c) {
    constexpr const VectorTable& table = kVectorTables[directionIndex(D)];
    constexpr int escape = kKeyConversions[directionIndex(D)].escape;
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
    const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 1));

    // ASCII is looked up by its own byte, a pair at its lead by the key of
    // its character. Every other byte writes itself.
    const __m256i isAscii = _mm256_cmpgt_epi8(bytes, c.fill<0xFF>());
    const __m256i isD1 = equalTo<0xD1>(bytes, c);
    const __m256i isLead = _mm256_or_si256(isD1, equalTo<0xD0>(bytes, c));
    // Read as signed, the continuation bytes 80..BF are exactly those below C0.
    const __m256i nextIsContinuation = _mm256_cmpgt_epi8(c.fill<0xC0>(), next);
    const __m256i isPairLead = _mm256_and_si256(isLead, nextIsContinuation);
    // A continuation byte is 80..BF, the key of D0 xx already; D1 adds 40.
    const __m256i pairKey = _mm256_or_si256(next, _mm256_and_si256(isD1, c.fill<0x40>()));
    const __m256i key = _mm256_blendv_epi8(bytes, pairKey, isPairLead);

    // The converted key. Every half looks in both chains: a branch on
    // whether a half holds pairs costs more in mixed text, where it goes
    // either way, than the lookup.
    const __m256i converted = _mm256_xor_si256(key, lookUpKeys<D>(key, isAscii, c));

    // Its UTF-8 bytes: ASCII as it is, or D0 or D1 and a continuation byte.
    const __m256i pairFirst = _mm256_or_si256(
        c.fill<0xD0>(), _mm256_and_si256(_mm256_srli_epi16(converted, 6), c.fill<1>()));
    const __m256i first = _mm256_blendv_epi8(converted, pairFirst, converted);
    const __m256i second = _mm256_andnot_si256(c.fill<0x40>(), converted);

    Half h;
    h.written = _mm256_blendv_epi8(bytes, first, _mm256_or_si256(isAscii, isPairLead));
    h.second = second;
    h.pairDelta = _mm256_and_si256(_mm256_xor_si256(second, next), isPairLead);
    h.ascii = maskOf(isAscii);
    h.pairLead = maskOf(isPairLead);
    h.firstHigh = maskOf(converted);
    h.firstFromE0 = 0;
    if constexpr (escape >= 0) {
        h.firstFromE0 = maskOf(_mm256_cmpeq_epi8(bytes, Constants::load(c.escape)));
    }
    h.numeroSign = 0;
    if constexpr (table.convertsNumeroSign) {
        // Most halves hold no E2, which would begin №.
        const __m256i isE2 = equalTo<0xE2>(bytes, c);
        if (maskOf(isE2) != 0) {
            const __m256i nextButOne = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 2));
            const __m256i isNumeroSign = _mm256_and_si256(
                isE2, _mm256_and_si256(equalTo<0x84>(next, c), equalTo<0x96>(nextButOne, c)));
            h.written = _mm256_blendv_epi8(h.written, Constants::load(c.numeroSign), isNumeroSign);
            h.numeroSign = maskOf(isNumeroSign);
        }
    }
    return h;
}

// The UTF-8 bytes of what the escape (# in some directions) becomes: the
// three bytes of № (Utf16ToVectorKeys.h checks that it is №).
template <Direction D> struct EscapeBytes {
    static constexpr std::array<char, 3> bytes = [] {
        constexpr int escape = kKeyConversions[directionIndex(D)].escape;
        std::array<char, kMaxUtf8SequenceLength> utf8{};
        if (escape >= 0) {
            writeUtf8(convertUtf16Unit(D, vectorKeyCharacter(escape)), utf8.data());
        }
        return std::array<char, 3>{utf8[0], utf8[1], utf8[2]};
    }();
};

// Writes the output of eight input bytes, their first and second bytes
// interleaved in `part`, whose masks say which bytes write at least one
// byte and which two: packed by the pattern of their way (Avx2Patterns.h),
// in one store of sixteen bytes. Returns where the output ends.
SORVIKEN_AVX2_INLINE char* writeEight(char* o, __m128i part, unsigned written, unsigned twoBytes) {
    const std::size_t way = std::size_t{kBase3[written]} + kBase3[twoBytes];
    const __m128i pattern =
        _mm_load_si128(reinterpret_cast<const __m128i*>(kPackings[way].pattern.data()));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_shuffle_epi8(part, pattern));
    return o + kPackedBytes[way];
}

// The same for eight input bytes of which some are the escape, which
// writes three bytes: the bytes before each escape as above, then the
// escape's bytes, and so on.
template <Direction D>
SORVIKEN_AVX2_INLINE char* writeEightWithEscapes(char* o, __m128i part, unsigned written,
                                                 unsigned twoBytes, unsigned threeBytes) {
    while (threeBytes != 0) {
        const unsigned below = (1u << std::countr_zero(threeBytes)) - 1;
        o = writeEight(o, part, written & below, twoBytes & below);
        std::memcpy(o, EscapeBytes<D>::bytes.data(), EscapeBytes<D>::bytes.size());
        o += EscapeBytes<D>::bytes.size();
        const unsigned above = ~(below << 1 | 1);
        written &= above;
        twoBytes &= above;
        threeBytes &= above;
    }
    return writeEight(o, part, written, twoBytes);
}

// A block with escapes goes through a copy of the code that looks for
// them, kept out of the way of the common case.
enum class Escapes { None, Some };

// A block converted but not yet written: the byte each byte writes first
// and second, and the masks of the plan.
struct ConvertedBlock {
    __m256i first[2]; // for each half
    __m256i second[2];
    std::uint64_t written;
    std::uint64_t twoBytes;
    std::uint64_t threeBytes;
};

// Writes the output of a block whose bytes do not all write one byte each:
// eight input bytes at a time, their first and second bytes interleaved.
// Returns where the output ends.
template <Direction D, Escapes E>
SORVIKEN_AVX2_INLINE char* writePacked(char* o, const ConvertedBlock& block) {
    // Input bytes 0-7 and 16-23 of a half in `low`, 8-15 and 24-31 in
    // `high`, one lane each.
    __m128i parts[8];
    for (int h = 0; h < 2; ++h) {
        const __m256i low = _mm256_unpacklo_epi8(block.first[h], block.second[h]);
        const __m256i high = _mm256_unpackhi_epi8(block.first[h], block.second[h]);
        parts[4 * h] = _mm256_castsi256_si128(low);
        parts[4 * h + 1] = _mm256_castsi256_si128(high);
        parts[4 * h + 2] = _mm256_extracti128_si256(low, 1);
        parts[4 * h + 3] = _mm256_extracti128_si256(high, 1);
    }
    // The masks' bytes, one for each eight input bytes.
    std::uint8_t written[8];
    std::uint8_t twoBytes[8];
    std::memcpy(written, &block.written, sizeof written);
    std::memcpy(twoBytes, &block.twoBytes, sizeof twoBytes);
    for (std::size_t k = 0; k < 8; ++k) {
        const unsigned threeBytes = E == Escapes::Some ? block.threeBytes >> 8 * k & 0xFF : 0;
        o = threeBytes != 0
                ? writeEightWithEscapes<D>(o, parts[k], written[k], twoBytes[k], threeBytes)
                : writeEight(o, parts[k], written[k], twoBytes[k]);
    }
    return o;
}

// Writes the output of a block in which every byte writes one byte or
// none (text of one script, whose pairs become ASCII): each sixteen input
// bytes' kept bytes are gathered to the front of each half of a shuffle,
// stored as two pieces of eight. Returns where the output ends.
SORVIKEN_AVX2_INLINE char* writeKept(char* o, const ConvertedBlock& block) {
    for (int h = 0; h < 2; ++h) {
        for (int lane = 0; lane < 2; ++lane) {
            const __m128i bytes = lane == 0 ? _mm256_castsi256_si128(block.first[h])
                                            : _mm256_extracti128_si256(block.first[h], 1);
            const unsigned shift = 32 * h + 16 * lane;
            const unsigned low = block.written >> shift & 0xFF;
            const unsigned high = block.written >> (shift + 8) & 0xFF;
            const __m128i pattern = _mm_unpacklo_epi64(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&kKeptBytes[0][low])),
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&kKeptBytes[1][high])));
            const __m128i kept = _mm_shuffle_epi8(bytes, pattern);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(o), kept);
            o += std::popcount(low);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_unpackhi_epi64(kept, kept));
            o += std::popcount(high);
        }
    }
    return o;
}

// Writes the output of a block in which every byte writes one byte or two
// (text of one script whose letters become pairs): eight input bytes at a
// time, by the pattern of the bytes that write two. Returns where the
// output ends.
SORVIKEN_AVX2_INLINE char* writeOneOrTwo(char* o, const ConvertedBlock& block) {
    for (int h = 0; h < 2; ++h) {
        const __m256i low = _mm256_unpacklo_epi8(block.first[h], block.second[h]);
        const __m256i high = _mm256_unpackhi_epi8(block.first[h], block.second[h]);
        const __m128i parts[4] = {_mm256_castsi256_si128(low), _mm256_castsi256_si128(high),
                                  _mm256_extracti128_si256(low, 1),
                                  _mm256_extracti128_si256(high, 1)};
        for (int k = 0; k < 4; ++k) {
            const unsigned twoBytes = block.twoBytes >> (32 * h + 8 * k) & 0xFF;
            const std::size_t way = std::size_t{kBase3[0xFF]} + kBase3[twoBytes];
            const __m128i pattern =
                _mm_load_si128(reinterpret_cast<const __m128i*>(kPackings[way].pattern.data()));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_shuffle_epi8(parts[k], pattern));
            o += 8 + std::popcount(twoBytes);
        }
    }
    return o;
}

// Out of line, away from the common case.
template <Direction D>
__attribute__((noinline)) SORVIKEN_AVX2_CODE char*
writePackedWithEscapes(char* o, const ConvertedBlock& block) {
    return writePacked<D, Escapes::Some>(o, block);
}

// Converts the block at `p`; returns how many of its bytes it takes.
template <Direction D>
SORVIKEN_AVX2_INLINE unsigned convertBlock(const Byte* p, ConvertedBlock& block) {
    const Constants& c = ConstantsOf<D>::value;
    Half halves[2] = {convertHalf<D>(p, opaque(c)), convertHalf<D>(p + 32, opaque(c))};
    // A pair's continuation byte writes the second byte of the pair's
    // character; no pair begins before the block.
    block.first[0] =
        _mm256_xor_si256(halves[0].written, shiftedOn(halves[0].pairDelta, _mm256_setzero_si256()));
    block.first[1] =
        _mm256_xor_si256(halves[1].written, shiftedOn(halves[1].pairDelta, halves[0].pairDelta));
    block.second[0] = halves[0].second;
    block.second[1] = halves[1].second;

    const auto both = [&](std::uint32_t Half::*mask) {
        return std::uint64_t{halves[0].*mask} | std::uint64_t{halves[1].*mask} << 32;
    };
    const Utf8BlockPlan plan = planUtf8Block({.ascii = both(&Half::ascii),
                                              .pairLead = both(&Half::pairLead),
                                              .numeroSign = both(&Half::numeroSign),
                                              .convertedFirstHigh = both(&Half::firstHigh),
                                              .convertedFirstFromE0 = both(&Half::firstFromE0)});
    block.written = plan.written;
    block.twoBytes = plan.twoBytes;
    block.threeBytes = plan.threeBytes;
    return plan.taken;
}

// Blocks are converted a batch at a time, and then written. Converting a
// block does not wait on the packing of the one before, which takes long
// to find where its output ends, and the processor works on several
// blocks at once.
constexpr int kBatchBlocks = 8;

template <Direction D>
SORVIKEN_AVX2_CODE Utf8KernelResult convertUtf8For(const Byte* p, const Byte* end, char* o) {
    while (end - p >= kKernelMinimumInput) {
        ConvertedBlock blocks[kBatchBlocks];
        int count = 0;
        while (count < kBatchBlocks && end - p >= kKernelMinimumInput) {
            p += convertBlock<D>(p, blocks[count++]);
        }
        for (int i = 0; i < count; ++i) {
            const ConvertedBlock& block = blocks[i];
            if (block.written == ~std::uint64_t{0} && block.twoBytes == 0) {
                // Every byte writes one: the common case in text that does
                // not change its script.
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), block.first[0]);
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + 32), block.first[1]);
                o += 64;
            } else if (block.threeBytes != 0) {
                o = writePackedWithEscapes<D>(o, block);
            } else if (block.twoBytes == 0) {
                o = writeKept(o, block);
            } else if (block.written == ~std::uint64_t{0}) {
                o = writeOneOrTwo(o, block);
            } else {
                o = writePacked<D, Escapes::None>(o, block);
            }
        }
    }
    return {p, o};
}

template <Direction D> SORVIKEN_AVX2_CODE Byte* convertWindows1251For(Byte* p, Byte* end) {
    constexpr std::ptrdiff_t kBlock = 32;
    while (end - p >= kBlock) {
        __m256i* block = reinterpret_cast<__m256i*>(p);
        const __m256i bytes = _mm256_loadu_si256(block);
        const __m256i delta = lookUpWindows1251<D>(bytes, opaque(ConstantsOf<D>::value));
        _mm256_storeu_si256(block, _mm256_xor_si256(bytes, delta));
        p += kBlock;
    }
    return p;
}

} // namespace

bool avx2Supported() {
    static const bool supported = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
               __builtin_cpu_supports("popcnt");
    }();
    return supported;
}

Utf8KernelResult convertUtf8Avx2(Direction direction, const Byte* in, const Byte* end, char* out) {
    switch (direction) {
    case Direction::Full:
        return convertUtf8For<Direction::Full>(in, end, out);
    case Direction::EngRus:
        return convertUtf8For<Direction::EngRus>(in, end, out);
    case Direction::RusEng:
        return convertUtf8For<Direction::RusEng>(in, end, out);
    case Direction::None:
        break;
    }
    return {in, out};
}

Byte* convertWindows1251Avx2(Direction direction, Byte* begin, Byte* end) {
    switch (direction) {
    case Direction::Full:
        return convertWindows1251For<Direction::Full>(begin, end);
    case Direction::EngRus:
        return convertWindows1251For<Direction::EngRus>(begin, end);
    case Direction::RusEng:
        return convertWindows1251For<Direction::RusEng>(begin, end);
    case Direction::None:
        break;
    }
    return begin;
}

#else

bool avx2Supported() {
    return false;
}

Utf8KernelResult convertUtf8Avx2(Direction, const std::uint8_t* in, const std::uint8_t*,
                                 char* out) {
    return {in, out};
}

std::uint8_t* convertWindows1251Avx2(Direction, std::uint8_t* begin, std::uint8_t*) {
    return begin;
}

#endif

} // namespace sorviken
