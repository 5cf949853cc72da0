// The AVX-512 kernels, with byte permutes for the table lookups and byte
// compression for the output (AVX-512 VBMI, VBMI2 and BITALG, as in AMD Zen 4
// and Intel Ice Lake and later). The UTF-8 kernel steps a fixed 64 bytes from
// block to block (planUtf8Stride), so the processor loads and converts the
// next blocks while it packs the one before, and writes № for # itself.

#include "Avx512Kernels.h"

#include "Utf16ToVectorKeys.h"
#include "Utf8BlockPlan.h"
#include "WalkToWindows1251Bytes.h"

#include <bit>

#if defined(__x86_64__) && defined(__GNUC__)
#define SORVIKEN_HAVE_AVX512 1
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace sorviken {

#if SORVIKEN_HAVE_AVX512

#define SORVIKEN_AVX512_CODE                                                                       \
    __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,avx512bitalg,bmi,bmi2,"         \
                          "popcnt")))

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
        return _mm512_mask_blend_epi8(_mm512_movepi8_mask(index), lowerHalf(index),
                                      upperHalf(index));
    }

    // The entries of the first or the last 128, by the low seven bits of each byte.
    SORVIKEN_AVX512_CODE __m512i lowerHalf(__m512i index) const {
        return _mm512_permutex2var_epi8(quarter[0], index, quarter[1]);
    }
    SORVIKEN_AVX512_CODE __m512i upperHalf(__m512i index) const {
        return _mm512_permutex2var_epi8(quarter[2], index, quarter[3]);
    }

    // The entries of the first 128 for the bytes of `index` in `mask`; the
    // other bytes stay as they are.
    SORVIKEN_AVX512_CODE __m512i lowerHalfWhere(__mmask64 mask, __m512i index) const {
        return _mm512_mask2_permutex2var_epi8(quarter[0], index, mask, quarter[1]);
    }
};

// A byte in every place of a vector, built once and kept in a register:
// where the compiler sees that a vector is one byte in every place, it
// builds the vector anew from a general register at each use, which costs
// the loops more than the register.
SORVIKEN_AVX512_CODE __m512i filledWith(Byte byte) {
    __m512i filled = _mm512_set1_epi8(static_cast<char>(byte));
    asm("" : "+v"(filled));
    return filled;
}

// A mask copied into a general register once, for the plan's arithmetic
// (kOnce), or wherever the compiler likes. Left to itself, the compiler
// copies a mask anew for each of its uses, and the processor measured (AMD
// family 26) copies about one mask a cycle, which the kernel waits on:
// copied once, Full takes 0.95-0.99 x the time, RUS -> ENG 0.90-0.93 x.
// ENG -> RUS holds fewer masks, and runs no faster for it (1.03 x).
template <bool kOnce> std::uint64_t copiedOut(__mmask64 mask) {
    std::uint64_t bits = mask;
    if constexpr (kOnce) {
        asm("" : "+r"(bits)); // the compiler no longer sees that bits is the mask
    }
    return bits;
}

SORVIKEN_AVX512_CODE __mmask64 equalTo(__m512i bytes, int byte) {
    return _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(static_cast<char>(byte)));
}

// The bytes of №, which # writes where it becomes № (Utf16ToVectorKeys.h
// checks that the one character that leaves the keys is №).
constexpr Byte numeroSignByte(int i) {
    char bytes[kMaxUtf8SequenceLength] = {};
    writeUtf8(kNumeroSign, bytes);
    return static_cast<Byte>(bytes[i]);
}
constexpr Byte kNumeroSignFirstByte = numeroSignByte(0);
constexpr Byte kNumeroSignThirdByte = numeroSignByte(2);

// A first byte from E0 up, three bytes, is №'s in every table, so that a
// comparison with №'s first byte finds every # that becomes №.
constexpr bool threeBytesAreNumeroSigns() {
    for (const VectorTable& table : kVectorTables) {
        for (const Byte first : table.firstByte) {
            if (first >= 0xE0 && first != kNumeroSignFirstByte) {
                return false;
            }
        }
    }
    return true;
}
static_assert(threeBytesAreNumeroSigns());

// Each input byte writes up to three bytes: the byte it writes first, its
// second byte and the third byte of №. The output of a block is packed by
// compression from two parts of 32 input bytes, in which each input byte has
// a place for each of its first two bytes. For each part, byte j of the
// pattern picks byte j's source for a two-source permute of the first bytes
// (below 64) and the second bytes (64 and up). Which places a part keeps is
// made by one bit shuffle of the part's 32 bits of `written` (low) and
// `twoBytes` (high): place j keeps by bit keptBit[j] of them. It took two
// bit deposits and a copy into a mask register (Full: 0.945 x the time).
struct PackingPatterns {
    alignas(64) Byte twoPlaces[2][64];
    alignas(64) Byte keptBit[64];
};

constexpr PackingPatterns kPackingPatterns = [] {
    PackingPatterns patterns{};
    for (int j = 0; j < 64; ++j) {
        for (int part = 0; part < 2; ++part) {
            patterns.twoPlaces[part][j] = static_cast<Byte>((32 * part + j / 2) | (j % 2) << 6);
        }
        patterns.keptBit[j] = static_cast<Byte>(j / 2 + 32 * (j % 2));
    }
    return patterns;
}();

// A part's bits of its plan, `written` low and `twoBytes` high: as many
// bits are set as the part writes bytes (# aside).
SORVIKEN_AVX512_CODE std::uint64_t partBits(const Utf8BlockPlan& plan, unsigned shift) {
    const std::uint64_t written = plan.written >> shift & 0xFFFFFFFFu;
    const std::uint64_t twoBytes = plan.twoBytes >> shift << 32;
    return written | twoBytes;
}

// The places that a part keeps, from its bits.
SORVIKEN_AVX512_CODE __mmask64 placesKept(std::uint64_t partBits) {
    return _mm512_bitshuffle_epi64_mask(_mm512_set1_epi64(static_cast<long long>(partBits)),
                                        _mm512_load_si512(kPackingPatterns.keptBit));
}

// Writes the parts of a block, each compressed to the bytes it keeps, in
// turn; returns where the output ends. Where # becomes № in the block
// (kWithNumeroSigns), a part is written up to each # and the first two bytes
// of its №, then comes the third byte of №, then the rest: # is rare, and
// another compression for each costs less than places for three bytes.
// Always in line: called, it would have the loop's tables saved and loaded
// around it, since a call may change every vector register.
template <bool kWithNumeroSigns>
SORVIKEN_AVX512_CODE inline __attribute__((always_inline)) char*
writeTwoPlaces(char* o, __m512i first, __m512i second, const Utf8BlockPlan& plan) {
    for (int part = 0; part < 2; ++part) {
        const unsigned shift = 32 * part;
        const std::uint64_t bits = partBits(plan, shift);
        std::uint64_t keep = placesKept(bits);
        const __m512i pattern = _mm512_load_si512(kPackingPatterns.twoPlaces[part]);
        const __m512i places = _mm512_permutex2var_epi8(first, pattern, second);
        if constexpr (kWithNumeroSigns) {
            for (auto hashes = static_cast<std::uint32_t>(plan.threeBytes >> shift); hashes != 0;
                 hashes &= hashes - 1) {
                // The places up to the second one of this #.
                const std::uint64_t upTo =
                    _bzhi_u64(~std::uint64_t{0}, 2 * std::countr_zero(hashes) + 2);
                const std::uint64_t before = keep & upTo;
                _mm512_storeu_si512(o, _mm512_maskz_compress_epi8(before, places));
                o += _mm_popcnt_u64(before);
                *o++ = static_cast<char>(kNumeroSignThirdByte);
                keep &= ~upTo;
            }
            _mm512_storeu_si512(o, _mm512_maskz_compress_epi8(keep, places));
            o += _mm_popcnt_u64(keep);
        } else {
            // Counted from the plan's bits, which are at hand, where the
            // mask would have to be copied out of its mask register.
            _mm512_storeu_si512(o, _mm512_maskz_compress_epi8(keep, places));
            o += _mm_popcnt_u64(bits);
        }
    }
    return o;
}

// What a direction changes, read from its table at compile time, so that
// each direction's loop does only the work that its text needs.
struct DirectionShape {
    // Whether any pair (D0 or D1 with a continuation byte) converts. Where
    // none does (ENG -> RUS), no pair is looked for: each of its bytes
    // writes itself, as every byte that is not ASCII does there, and only
    // the lower half of each table, the ASCII keys, is looked up.
    bool pairsChange = false;
    // Whether a pair can become another pair. None can in any direction
    // (a pair becomes ASCII or stays as it is), so a pair that writes two
    // bytes writes its own continuation byte second, and no second byte of
    // a pair is looked up.
    bool pairsBecomeOtherPairs = false;
    // Whether an ASCII byte can become two bytes or three. Where none can
    // (RUS -> ENG), a block writes two bytes only for a character that stays
    // a pair, which most blocks hold none of: their bytes write one byte or
    // none, packed by one compression and without the second bytes.
    bool asciiGrows = false;
    bool hashBecomesNumero = false; // a first byte from E0
    bool numeroSignChanges = false;
};

constexpr DirectionShape directionShape(Direction direction) {
    const VectorTable& table = kVectorTables[directionIndex(direction)];
    DirectionShape shape;
    for (int key = 0x80; key < 256; ++key) {
        // The key's own character: D0 xx below C0, D1 xx from there.
        const Byte lead = key < 0xC0 ? 0xD0 : 0xD1;
        const Byte continuation = static_cast<Byte>(0x80 | (key & 0x3F));
        const bool changes = table.firstByte[key] != lead || table.secondByte[key] != continuation;
        shape.pairsChange |= changes;
        shape.pairsBecomeOtherPairs |= changes && table.firstByte[key] >= 0x80;
    }
    for (int key = 0; key < 256; ++key) {
        shape.asciiGrows |= key < 0x80 && table.firstByte[key] >= 0x80;
        shape.hashBecomesNumero |= table.firstByte[key] >= 0xE0;
    }
    shape.numeroSignChanges = table.convertsNumeroSign;
    return shape;
}

// A block of 64 bytes looked up: what each byte writes first, and what its
// plan needs. The second bytes are looked up only for a block that writes any.
struct LookedUpBlock {
    __m512i bytes;
    __m512i next; // the bytes from one further on, where pairs or № change
    __m512i written;
    __mmask64 pairLead; // found.pairLead, as the mask for blends
    Utf8BlockBytes found;
};

// Converts the blocks of a direction of the given shape.
template <DirectionShape kShape> class BlockConverter {
    static_assert(!kShape.pairsBecomeOtherPairs,
                  "a pair that becomes another pair needs its second byte looked up");

public:
    SORVIKEN_AVX512_CODE explicit BlockConverter(const VectorTable& table)
        : firstByte_(table.firstByte.data()),
          secondByte_(table.secondByte.data()), numeroSignBytes_{filledWith(numeroSignByte(0)),
                                                                 filledWith(numeroSignByte(1)),
                                                                 filledWith(numeroSignByte(2))},
          numeroSignBecomes_(filledWith(table.numeroSign)) {}

    // Reads the 64 bytes at `p`, and the two after them.
    SORVIKEN_AVX512_CODE LookedUpBlock lookUp(const Byte* p) const {
        LookedUpBlock block;
        block.bytes = _mm512_loadu_si512(p);
        if constexpr (kShape.pairsChange || kShape.numeroSignChanges) {
            block.next = _mm512_loadu_si512(p + 1);
        }

        // ASCII is looked up by its own byte, a pair at its lead by the key
        // of its character: a continuation byte is 80..BF, the key of D0 xx
        // already, and D1 (the lead whose lowest bit is set) adds 40. Every
        // other byte writes itself.
        const __mmask64 ascii = _mm512_cmpge_epi8_mask(block.bytes, _mm512_setzero_si512());
        block.written = firstByte_.lowerHalfWhere(ascii, block.bytes);
        // Where no pair converts (ENG -> RUS), each byte of a pair writes
        // itself like any other byte that does not change, and no pair is
        // looked for.
        __mmask64 pairLead = 0;
        if constexpr (kShape.pairsChange) {
            // A pair's lead differs from D0 in its lowest bit at most, and its
            // continuation byte from 80 in its lowest six bits at most: the two
            // bytes are a pair where bits 1-7 of the first difference and bits
            // 6-7 of the second are all zero, found by one test where two
            // comparisons did.
            const __m512i fromD0 =
                _mm512_xor_si512(block.bytes, _mm512_set1_epi8(static_cast<char>(0xD0)));
            const __m512i from80 =
                _mm512_xor_si512(block.next, _mm512_set1_epi8(static_cast<char>(0x80)));
            // selector ? fromD0 : fromD0 | from80, the selector set in bits 0-5.
            const __m512i differences =
                _mm512_ternarylogic_epi32(fromD0, from80, _mm512_set1_epi8(0x3F), 0xF4);
            pairLead =
                _mm512_testn_epi8_mask(differences, _mm512_set1_epi8(static_cast<char>(0xFE)));
            // next | (bytes << 6 & 40), bit 6 of each byte shifted in from its own bit 0.
            const __m512i pairKey = _mm512_ternarylogic_epi32(
                block.next, _mm512_slli_epi16(block.bytes, 6), _mm512_set1_epi8(0x40), 0xF8);
            block.written =
                _mm512_mask_blend_epi8(pairLead, block.written, firstByte_.upperHalf(pairKey));
        }
        constexpr bool kCopyOnce = kShape.pairsChange;
        block.pairLead = pairLead;
        block.found.ascii = copiedOut<kCopyOnce>(ascii);
        block.found.pairLead = copiedOut<kCopyOnce>(pairLead);
        block.found.convertedFirstHigh = copiedOut<kCopyOnce>(_mm512_movepi8_mask(block.written));
        // An ASCII byte that becomes three bytes becomes №, whose first byte it
        // looks up (threeBytesAreNumeroSigns).
        if constexpr (kShape.hashBecomesNumero) {
            block.found.convertedFirstFromE0 =
                copiedOut<kCopyOnce>(equalTo(block.written, kNumeroSignFirstByte) & ascii);
        }

        // № becomes one byte, written at its first byte, where it changes.
        if constexpr (kShape.numeroSignChanges) {
            // In every block, without a branch: few blocks hold a №, but
            // unforeseeably, and a branch guessed wrong here costs more than
            // the search. The search makes one mask, where a comparison of
            // each byte would make three: the processor measured (AMD family
            // 26) makes about one mask a cycle, and the kernel waits on masks
            // more than on its other work (RUS -> ENG: 0.85 x the time of a
            // branch on E2 and three comparisons; Full: 0.88-0.98 x).
            const __m512i nextButOne = _mm512_loadu_si512(p + 2);
            const __m512i differences = _mm512_ternarylogic_epi32(
                _mm512_xor_si512(block.bytes, numeroSignBytes_[0]),
                _mm512_xor_si512(block.next, numeroSignBytes_[1]),
                _mm512_xor_si512(nextButOne, numeroSignBytes_[2]), 0xFE); // a | b | c
            const __mmask64 numeroSign = _mm512_testn_epi8_mask(differences, differences);
            block.found.numeroSign = copiedOut<kCopyOnce>(numeroSign);
            block.written = _mm512_mask_blend_epi8(numeroSign, block.written, numeroSignBecomes_);
        }
        return block;
    }

    // Writes the block as its plan says; returns where the output ends.
    SORVIKEN_AVX512_CODE char* write(char* o, const LookedUpBlock& block,
                                     const Utf8BlockPlan& plan) const {
        if (!kShape.asciiGrows && plan.twoBytes == 0) {
            _mm512_storeu_si512(o, _mm512_maskz_compress_epi8(plan.written, block.written));
            return o + std::popcount(plan.written);
        }
        if (!kShape.hashBecomesNumero || plan.threeBytes == 0) {
            return writeTwoPlaces<false>(o, block.written, secondBytes(block), plan);
        }
        return writeTwoPlaces<true>(o, block.written, secondBytes(block), plan);
    }

private:
    SORVIKEN_AVX512_CODE __m512i secondBytes(const LookedUpBlock& block) const {
        if constexpr (!kShape.pairsChange) {
            return secondByte_.lowerHalf(block.bytes);
        }
        return _mm512_mask_blend_epi8(block.pairLead, secondByte_.lowerHalf(block.bytes),
                                      block.next);
    }

    Lookup firstByte_;
    Lookup secondByte_;
    __m512i numeroSignBytes_[3]; // E2 84 96 in every byte
    __m512i numeroSignBecomes_;
};

// Converts 64 bytes at a time, each block at a fixed stride from the one
// before (see planUtf8Stride), as long as 66 bytes are left: the last block
// looks at two bytes after it, for a pair or № that it cuts.
template <DirectionShape kShape>
SORVIKEN_AVX512_CODE Utf8KernelResult utf8Blocks(const VectorTable& table, const Byte* p,
                                                 const Byte* end, char* o) {
    const BlockConverter<kShape> blocks(table);
    std::uint64_t carried = 0;
    // Two blocks at a time, both looked up before either is written, so that
    // the second block's lookups come early enough to fill the time the
    // first block's packing waits for them.
    for (; end - p >= 64 + kKernelMinimumInput; p += 128) {
        const LookedUpBlock first = blocks.lookUp(p);
        const LookedUpBlock second = blocks.lookUp(p + 64);
        const Utf8BlockPlan firstPlan = planUtf8Stride(first.found, carried);
        const Utf8BlockPlan secondPlan = planUtf8Stride(second.found, firstPlan.carried);
        carried = secondPlan.carried;
        o = blocks.write(o, first, firstPlan);
        o = blocks.write(o, second, secondPlan);
    }
    if (end - p >= kKernelMinimumInput) {
        const LookedUpBlock last = blocks.lookUp(p);
        const Utf8BlockPlan plan = planUtf8Stride(last.found, carried);
        carried = plan.carried;
        o = blocks.write(o, last, plan);
        p += 64;
    }
    return {p + std::popcount(carried), o};
}

// Each direction through the loop of its own shape.
template <Direction kDirection>
SORVIKEN_AVX512_CODE Utf8KernelResult utf8BlocksOf(const Byte* p, const Byte* end, char* o) {
    return utf8Blocks<directionShape(kDirection)>(kVectorTables[directionIndex(kDirection)], p, end,
                                                  o);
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
               __builtin_cpu_supports("avx512bitalg") && __builtin_cpu_supports("bmi") &&
               __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt") &&
               systemKeepsAvx512State();
    }();
    return supported;
}

Utf8KernelResult convertUtf8Avx512(Direction direction, const std::uint8_t* in,
                                   const std::uint8_t* end, char* out) {
    switch (direction) {
    case Direction::EngRus:
        return utf8BlocksOf<Direction::EngRus>(in, end, out);
    case Direction::RusEng:
        return utf8BlocksOf<Direction::RusEng>(in, end, out);
    case Direction::Full:
        return utf8BlocksOf<Direction::Full>(in, end, out);
    case Direction::None:
        break;
    }
    return {in, out};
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
