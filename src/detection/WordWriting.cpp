#include "WordWriting.h"

#include "CharacterClasses.h"
#include "VectorTargets.h"

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace sorviken::detection {

#if defined(__x86_64__)

namespace {

// Every word character becomes one or two bytes, an ASCII one or a
// character whose first byte is 80 or more: what the vector writer takes
// for granted.
constexpr bool wordCharactersBecomeOneOrTwoBytes() {
    for (const ConvertedBytesTable& table : kConvertedBytes) {
        for (char32_t c = 0; c < kCyrillicEnd; ++c) {
            if (!(classesOf(c) & kWordCharacter)) {
                continue;
            }
            const ConvertedBytes& converted = table[c];
            const auto first = static_cast<std::uint8_t>(converted.bytes[0]);
            if (converted.length == 1 ? first >= 0x80 : converted.length != 2 || first < 0x80) {
                return false;
            }
            if (c >= 0x80 && c < 0x400) {
                return false; // not among the numbers of one byte (characterOfNumber)
            }
        }
    }
    return true;
}
static_assert(wordCharactersBecomeOneOrTwoBytes());

// A word character by a number of one byte: ASCII as itself, and the
// character of two bytes D0 xx or D1 xx (U+0400 to U+047F) as 80 + its
// distance from U+0400. For each direction, the first and the second byte
// of what each number becomes.
struct ByteTables {
    alignas(64) std::array<std::uint8_t, 256> first;
    alignas(64) std::array<std::uint8_t, 256> second;
};
constexpr char32_t characterOfNumber(std::size_t number) {
    return number < 0x80 ? static_cast<char32_t>(number)
                         : static_cast<char32_t>(0x400 + number - 0x80);
}
inline constexpr auto kByteTables = forEachDirection([](Direction direction) {
    ByteTables tables{};
    for (std::size_t number = 0; number < 256; ++number) {
        const char32_t c = characterOfNumber(number);
        if (c >= kCyrillicEnd) {
            continue; // no word character
        }
        const ConvertedBytes& converted = kConvertedBytes[directionIndex(direction)][c];
        tables.first[number] = static_cast<std::uint8_t>(converted.bytes[0]);
        tables.second[number] = static_cast<std::uint8_t>(converted.bytes[1]);
    }
    return tables;
});

// Byte 2k of the result from byte k of the first table, byte 2k + 1 from
// byte k of the second (64 + k in the pair of registers).
inline constexpr auto kInterleaved = [] {
    alignas(64) std::array<std::uint8_t, 64> indices{};
    for (std::size_t k = 0; k < 32; ++k) {
        indices[2 * k] = static_cast<std::uint8_t>(k);
        indices[2 * k + 1] = static_cast<std::uint8_t>(64 + k);
    }
    return indices;
}();

// Each byte from the byte before it (the first from the last).
inline constexpr auto kPrevious = [] {
    alignas(64) std::array<std::uint8_t, 64> indices{};
    for (std::size_t k = 0; k < 64; ++k) {
        indices[k] = static_cast<std::uint8_t>((k + 63) % 64);
    }
    return indices;
}();

SORVIKEN_DETECTION_AVX512 inline __m512i everyByte(int c) {
    return _mm512_set1_epi8(static_cast<char>(c));
}
SORVIKEN_DETECTION_AVX512 inline __m512i load(const std::array<std::uint8_t, 64>& bytes) {
    return _mm512_loadu_si512(bytes.data());
}

// What the numbers in `numbers` become, through a table of 256 bytes: the
// lower half looked up by the numbers below 80, the upper by the others.
SORVIKEN_DETECTION_AVX512 inline __m512i lookUp(const std::array<std::uint8_t, 256>& table,
                                                __m512i numbers) {
    const __m512i lower = _mm512_permutex2var_epi8(_mm512_loadu_si512(table.data()), numbers,
                                                   _mm512_loadu_si512(table.data() + 64));
    const __m512i upper = _mm512_permutex2var_epi8(_mm512_loadu_si512(table.data() + 128), numbers,
                                                   _mm512_loadu_si512(table.data() + 192));
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(numbers), lower, upper);
}

// A word of up to 32 bytes at once: its bytes read by a masked load, each
// character's number made from its bytes, the lead bytes dropped, both
// bytes of what each becomes looked up and interleaved, and the second
// bytes of the characters that become one byte dropped again. Longer words
// (rare: 17 Russian letters and more) byte by byte.
SORVIKEN_DETECTION_AVX512 char* writeWordAvx512(char* written, const char* word, std::size_t size,
                                                Direction direction) {
    if (size > 32 || direction == Direction::None) {
        return writeWordOneByOne(written, word, size, direction);
    }
    const __mmask64 inWord = _bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(size));
    const __m512i bytes = _mm512_maskz_loadu_epi8(inWord, word);
    const __mmask64 leads = _mm512_mask_cmpge_epu8_mask(inWord, bytes, everyByte(0xC0));
    const __mmask64 seconds = _mm512_movepi8_mask(bytes) & ~leads;
    // A second byte's number: 80, plus 40 after D1, plus its low six bits.
    const __m512i previous = _mm512_permutex2var_epi8(bytes, load(kPrevious), bytes);
    const __mmask64 afterD1 = _mm512_test_epi8_mask(previous, everyByte(1));
    const __m512i pairNumbers =
        _mm512_or_si512(_mm512_mask_blend_epi8(afterD1, everyByte(0x80), everyByte(0xC0)),
                        _mm512_and_si512(bytes, everyByte(0x3F)));
    const __m512i numbers = _mm512_maskz_compress_epi8(
        inWord & ~leads, _mm512_mask_blend_epi8(seconds, bytes, pairNumbers));
    const auto characters = static_cast<unsigned>(_mm_popcnt_u64(inWord & ~leads));

    const ByteTables& tables = kByteTables[directionIndex(direction)];
    const __m512i first = lookUp(tables.first, numbers);
    const __m512i second = lookUp(tables.second, numbers);
    const std::uint64_t counted = _bzhi_u64(~std::uint64_t{0}, characters);
    const std::uint64_t twoBytes = _mm512_movepi8_mask(first) & counted;
    const std::uint64_t kept =
        _pdep_u64(counted, 0x5555555555555555ull) | _pdep_u64(twoBytes, 0xAAAAAAAAAAAAAAAAull);
    const __m512i result = _mm512_maskz_compress_epi8(
        kept, _mm512_permutex2var_epi8(first, load(kInterleaved), second));
    const auto length = static_cast<unsigned>(_mm_popcnt_u64(kept));
    _mm512_mask_storeu_epi8(written, _bzhi_u64(~std::uint64_t{0}, length), result);
    return written + length;
}

} // namespace

WordWriter vectorWordWriterFor(VectorWidth widest) {
    return std::min(widest, widestVectorOfThisProcessor()) >= VectorWidth::Avx512 ? writeWordAvx512
                                                                                  : nullptr;
}

#else

WordWriter vectorWordWriterFor(VectorWidth) {
    return nullptr;
}

#endif

WordWriter vectorWordWriter() {
    static const WordWriter writer = vectorWordWriterFor(widestVectorInUse());
    return writer;
}

} // namespace sorviken::detection
