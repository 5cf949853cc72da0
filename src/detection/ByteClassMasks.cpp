#include "ByteClassMasks.h"

#include "CharacterClasses.h"
#include "Utf8.h"
#include "VectorTargets.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace sorviken::detection {

namespace {

constexpr std::uint64_t kAllBits = ~std::uint64_t{0};

// A Russian letter in UTF-8: `lead` D0 or D1 and `second` after it.
constexpr bool isRussianLetterPair(std::uint8_t lead, std::uint8_t second) {
    if ((lead != 0xD0 && lead != 0xD1) || !isUtf8Continuation(second)) {
        return false;
    }
    const char32_t code = (char32_t{lead} & 0x1F) << 6 | (second & 0x3F);
    return (classesOf(code) & kWordCharacter) != 0;
}

// The bits of bytes from `size` to the block's end: past the line.
constexpr std::uint64_t bitsFrom(std::size_t size) {
    return size >= 64 ? 0 : kAllBits << size;
}

// Fills the block of `size` bytes from `p` (at most 64; none after them
// read) and returns whether its last byte leads a Russian letter whose
// second byte is the next block's first.
bool classifyBlockOneByOne(const std::uint8_t* p, std::size_t size, std::size_t lineLeft,
                           bool secondFirst, ByteClassBlock& block) {
    block = {bitsFrom(size), 0, 0, 0};
    bool leadLast = false;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint64_t bit = std::uint64_t{1} << i;
        if (i == 0 && secondFirst) {
            block.word |= bit;
            block.russianSecond |= bit;
            continue;
        }
        if (i > 0 && (block.russianSecond & bit)) {
            continue;
        }
        const std::uint8_t byte = p[i];
        if (byte < 0x80) {
            const std::uint8_t classes = kClassesBelowCyrillicEnd[byte];
            block.space |= (classes & kSpace) ? bit : 0;
            block.word |= (classes & kWordCharacter) ? bit : 0;
            block.latin |= (classes & kEnglishLetter) ? bit : 0;
            continue;
        }
        if (i + 1 < lineLeft && isRussianLetterPair(byte, p[i + 1])) {
            block.word |= bit;
            if (i + 1 < size) {
                block.word |= bit << 1;
                block.russianSecond |= bit << 1;
            } else {
                leadLast = true;
            }
        }
    }
    return leadLast;
}

#if defined(__SSE2__)

// The ASCII word characters, as the vector code below finds them: the
// letters, and the keys of letters on the other layout. Held to the class
// table here, so that the comparisons cannot drift from the predicates.
constexpr bool isAsciiWordCharacterAsCompared(std::uint8_t b) {
    const std::uint8_t lower = b | 0x20;
    return (lower >= 'a' && lower <= 'z') || (b | 2) == '.' || (b | 1) == ';' || (b | 2) == '>' ||
           b == '\'' || b == '"' || lower == '{' || lower == '}' || b == '`' || b == '~';
}
// The second bytes that make a Russian letter after D0 (Ё, А to п) and
// after D1 (р to я, ё), as compared below.
constexpr bool isRussianPairAsCompared(std::uint8_t lead, std::uint8_t second) {
    return (lead == 0xD0 && (second == 0x81 || (second >= 0x90 && second <= 0xBF))) ||
           (lead == 0xD1 && (second == 0x91 || (second >= 0x80 && second <= 0x8F)));
}
constexpr bool comparisonsAgreeWithTheClasses() {
    for (unsigned b = 0; b < 0x80; ++b) {
        const bool word = kClassesBelowCyrillicEnd[b] & kWordCharacter;
        if (word != isAsciiWordCharacterAsCompared(static_cast<std::uint8_t>(b))) {
            return false;
        }
    }
    for (unsigned lead = 0x80; lead < 0x100; ++lead) {
        for (unsigned second = 0; second < 0x100; ++second) {
            if (isRussianLetterPair(static_cast<std::uint8_t>(lead),
                                    static_cast<std::uint8_t>(second)) !=
                isRussianPairAsCompared(static_cast<std::uint8_t>(lead),
                                        static_cast<std::uint8_t>(second))) {
                return false;
            }
        }
    }
    return true;
}
static_assert(comparisonsAgreeWithTheClasses());

struct SixteenBytes {
    unsigned space;
    unsigned word;
    unsigned latin;
    unsigned lead; // the first byte of a Russian letter
};

// Sixteen bytes from p, which must have one more after them.
inline SixteenBytes classifySixteen(const std::uint8_t* p) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    const auto is = [](__m128i v, int c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(char(c))); };
    const auto any = [](__m128i a, __m128i b2) { return _mm_or_si128(a, b2); };
    // Signed comparisons, with ranges moved to the bottom of the signed
    // bytes: x in [lo, lo + k) as x - lo - 128 < k - 128.
    const auto below = [](__m128i v, int c) { return _mm_cmplt_epi8(v, _mm_set1_epi8(char(c))); };
    const auto above = [](__m128i v, int c) { return _mm_cmpgt_epi8(v, _mm_set1_epi8(char(c))); };

    const __m128i lower = _mm_or_si128(b, _mm_set1_epi8(0x20));
    const __m128i latin = below(_mm_add_epi8(lower, _mm_set1_epi8(char(128 - 'a'))), -128 + 26);
    const __m128i space =
        any(is(b, ' '), below(_mm_add_epi8(b, _mm_set1_epi8(char(128 - '\t'))), -128 + 5));
    const __m128i two = _mm_set1_epi8(2);
    const __m128i keys =
        any(any(any(is(_mm_or_si128(b, two), '.'), is(_mm_or_si128(b, _mm_set1_epi8(1)), ';')),
                any(is(_mm_or_si128(b, two), '>'), any(is(b, '\''), is(b, '"')))),
            any(any(is(lower, '{'), is(lower, '}')), any(is(b, '`'), is(b, '~'))));
    // Second bytes 80..8F are -128..-113 as signed bytes, 90..BF -112..-65.
    const __m128i low = below(next, -112);
    const __m128i high = _mm_and_si128(above(next, -113), below(next, -64));
    const __m128i lead = any(_mm_and_si128(is(b, 0xD0), any(high, is(next, 0x81))),
                             _mm_and_si128(is(b, 0xD1), any(low, is(next, 0x91))));
    return {static_cast<unsigned>(_mm_movemask_epi8(space)),
            static_cast<unsigned>(_mm_movemask_epi8(any(latin, keys))),
            static_cast<unsigned>(_mm_movemask_epi8(latin)),
            static_cast<unsigned>(_mm_movemask_epi8(lead))};
}

// Sixty-four bytes from p, which must have one more after them; returns
// the lead bits, of which the last carries into the next block.
std::uint64_t classifyBlock(const std::uint8_t* p, std::uint64_t carried, ByteClassBlock& block) {
    std::uint64_t space = 0, word = 0, latin = 0, lead = 0;
    for (unsigned part = 0; part < 4; ++part) {
        const SixteenBytes s = classifySixteen(p + 16 * part);
        space |= std::uint64_t{s.space} << (16 * part);
        word |= std::uint64_t{s.word} << (16 * part);
        latin |= std::uint64_t{s.latin} << (16 * part);
        lead |= std::uint64_t{s.lead} << (16 * part);
    }
    const std::uint64_t second = lead << 1 | carried;
    block = {space, word | lead | second, latin, second};
    return lead >> 63;
}

#endif

#if defined(__x86_64__)

// The same comparisons as classifySixteen's, 32 bytes at a time.

SORVIKEN_DETECTION_AVX2 inline __m256i equalTo(__m256i v, int c) {
    return _mm256_cmpeq_epi8(v, _mm256_set1_epi8(char(c)));
}
SORVIKEN_DETECTION_AVX2 inline __m256i below(__m256i v, int c) {
    return _mm256_cmpgt_epi8(_mm256_set1_epi8(char(c)), v);
}
SORVIKEN_DETECTION_AVX2 inline __m256i above(__m256i v, int c) {
    return _mm256_cmpgt_epi8(v, _mm256_set1_epi8(char(c)));
}
SORVIKEN_DETECTION_AVX2 inline __m256i either(__m256i a, __m256i b) {
    return _mm256_or_si256(a, b);
}

SORVIKEN_DETECTION_AVX2 inline std::uint64_t maskOf(__m256i low, __m256i high) {
    return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(low))} |
           std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(high))} << 32;
}

struct ThirtyTwoBytes {
    __m256i space;
    __m256i word;
    __m256i latin;
    __m256i lead;
};

SORVIKEN_DETECTION_AVX2 inline ThirtyTwoBytes classifyThirtyTwo(const std::uint8_t* p) {
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
    const __m256i lower = _mm256_or_si256(b, _mm256_set1_epi8(0x20));
    const __m256i latin =
        below(_mm256_add_epi8(lower, _mm256_set1_epi8(char(128 - 'a'))), -128 + 26);
    const __m256i space = either(
        equalTo(b, ' '), below(_mm256_add_epi8(b, _mm256_set1_epi8(char(128 - '\t'))), -128 + 5));
    const __m256i two = _mm256_set1_epi8(2);
    const __m256i keys =
        either(either(either(equalTo(_mm256_or_si256(b, two), '.'),
                             equalTo(_mm256_or_si256(b, _mm256_set1_epi8(1)), ';')),
                      either(equalTo(_mm256_or_si256(b, two), '>'),
                             either(equalTo(b, '\''), equalTo(b, '"')))),
               either(either(equalTo(lower, '{'), equalTo(lower, '}')),
                      either(equalTo(b, '`'), equalTo(b, '~'))));
    const __m256i low = below(next, -112);
    const __m256i high = _mm256_and_si256(above(next, -113), below(next, -64));
    const __m256i lead =
        either(_mm256_and_si256(equalTo(b, 0xD0), either(high, equalTo(next, 0x81))),
               _mm256_and_si256(equalTo(b, 0xD1), either(low, equalTo(next, 0x91))));
    return {space, either(latin, keys), latin, lead};
}

SORVIKEN_DETECTION_AVX2 std::uint64_t
classifyBlockAvx2(const std::uint8_t* p, std::uint64_t carried, ByteClassBlock& block) {
    const ThirtyTwoBytes a = classifyThirtyTwo(p);
    const ThirtyTwoBytes b = classifyThirtyTwo(p + 32);
    const std::uint64_t lead = maskOf(a.lead, b.lead);
    const std::uint64_t second = lead << 1 | carried;
    block = {maskOf(a.space, b.space), maskOf(a.word, b.word) | lead | second,
             maskOf(a.latin, b.latin), second};
    return lead >> 63;
}

// The same classes 64 bytes at a time with AVX-512 (BW and VBMI): the
// classes of an ASCII byte looked up in a table of 128 built from the
// class table, so they cannot drift from it, and the bytes past a line's
// end never read, by masked loads (which do not fault there), so the last
// block needs no copy.

constexpr std::uint8_t kSpaceBit = 1;
constexpr std::uint8_t kWordBit = 2;
constexpr std::uint8_t kLatinBit = 4;
alignas(64) inline constexpr auto kAsciiClassBits = [] {
    std::array<std::uint8_t, 128> bits{};
    for (std::size_t b = 0; b < bits.size(); ++b) {
        const std::uint8_t classes = kClassesBelowCyrillicEnd[b];
        bits[b] = static_cast<std::uint8_t>(((classes & kSpace) ? kSpaceBit : 0) |
                                            ((classes & kWordCharacter) ? kWordBit : 0) |
                                            ((classes & kEnglishLetter) ? kLatinBit : 0));
    }
    return bits;
}();

SORVIKEN_DETECTION_AVX512 inline __m512i everyByte(int c) {
    return _mm512_set1_epi8(static_cast<char>(c));
}
// The bytes of `v` in [low, low + count).
SORVIKEN_DETECTION_AVX512 inline __mmask64 inRange(__m512i v, int low, int count) {
    return _mm512_cmplt_epu8_mask(_mm512_sub_epi8(v, everyByte(low)), everyByte(count));
}

// The block of bytes `b`, each followed by the one in `next`; returns the
// lead bits' last, which carries into the next block.
SORVIKEN_DETECTION_AVX512 inline std::uint64_t
classifyBlockAvx512(__m512i b, __m512i next, std::uint64_t carried, ByteClassBlock& block) {
    const __m512i classes =
        _mm512_permutex2var_epi8(_mm512_load_si512(kAsciiClassBits.data()), b,
                                 _mm512_load_si512(kAsciiClassBits.data() + 64));
    const __mmask64 ascii = ~_mm512_movepi8_mask(b);
    const __mmask64 space = _mm512_mask_test_epi8_mask(ascii, classes, everyByte(kSpaceBit));
    const __mmask64 word = _mm512_mask_test_epi8_mask(ascii, classes, everyByte(kWordBit));
    const __mmask64 latin = _mm512_mask_test_epi8_mask(ascii, classes, everyByte(kLatinBit));
    // The second bytes of Russian letters as in isRussianPairAsCompared.
    const __mmask64 afterD0 =
        _mm512_cmpeq_epi8_mask(next, everyByte(0x81)) | inRange(next, 0x90, 0x30);
    const __mmask64 afterD1 =
        _mm512_cmpeq_epi8_mask(next, everyByte(0x91)) | inRange(next, 0x80, 0x10);
    const std::uint64_t lead = (_mm512_cmpeq_epi8_mask(b, everyByte(0xD0)) & afterD0) |
                               (_mm512_cmpeq_epi8_mask(b, everyByte(0xD1)) & afterD1);
    const std::uint64_t second = lead << 1 | carried;
    block = {space, word | lead | second, latin, second};
    return lead >> 63;
}

SORVIKEN_DETECTION_AVX512 void classifyLineAvx512(std::string_view line, ByteClassMasks& masks) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(line.data());
    const std::size_t n = line.size();
    masks.resize((n + 63) / 64 + 1);
    std::uint64_t carried = 0;
    std::size_t at = 0;
    ByteClassBlock* block = masks.data();
    for (; at + 64 < n; at += 64) {
        carried = classifyBlockAvx512(_mm512_loadu_si512(p + at), _mm512_loadu_si512(p + at + 1),
                                      carried, *block++);
    }
    if (at < n) {
        // The zeros loaded past the end are no word characters; they are
        // marked white space as the line's end after.
        const std::size_t left = n - at;
        const __mmask64 inLine = kAllBits >> (64 - left);
        classifyBlockAvx512(_mm512_maskz_loadu_epi8(inLine, p + at),
                            _mm512_maskz_loadu_epi8(inLine >> 1, p + at + 1), carried, *block);
        block->space |= bitsFrom(left);
    }
    masks.back() = {kAllBits, 0, 0, 0};
}

#endif

// A line 64 bytes at a time by `classifyBlock`, which reads one byte past
// its block: a line has it up to its last full block, and the rest is
// read from a copy with zeros after it.
template <std::uint64_t (*ClassifyBlock)(const std::uint8_t*, std::uint64_t, ByteClassBlock&)>
void classifyByBlocks(std::string_view line, ByteClassMasks& masks) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(line.data());
    const std::size_t n = line.size();
    masks.resize((n + 63) / 64 + 1);
    std::uint64_t carried = 0;
    std::size_t at = 0;
    ByteClassBlock* block = masks.data();
    for (; at + 64 < n; at += 64) {
        carried = ClassifyBlock(p + at, carried, *block++);
    }
    if (at < n) {
        alignas(32) std::uint8_t rest[64 + 32] = {};
        std::memcpy(rest, p + at, n - at);
        ClassifyBlock(rest, carried, *block);
        block->space |= bitsFrom(n - at);
    }
    masks.back() = {kAllBits, 0, 0, 0};
}

} // namespace

void classifyBytesOneByOne(std::string_view line, ByteClassMasks& masks) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(line.data());
    const std::size_t n = line.size();
    masks.resize((n + 63) / 64 + 1);
    bool carried = false;
    for (std::size_t block = 0; block * 64 < n; ++block) {
        const std::size_t at = block * 64;
        carried = classifyBlockOneByOne(p + at, std::min<std::size_t>(64, n - at), n - at, carried,
                                        masks[block]);
    }
    masks.back() = {kAllBits, 0, 0, 0};
}

std::vector<ByteClassifier> vectorByteClassifiers() {
    std::vector<ByteClassifier> classifiers;
#if defined(__x86_64__)
    const VectorWidth processor = widestVectorOfThisProcessor();
    if (processor >= VectorWidth::Avx512) {
        classifiers.push_back({"avx512", VectorWidth::Avx512, classifyLineAvx512});
    }
    if (processor >= VectorWidth::Avx2) {
        classifiers.push_back({"avx2", VectorWidth::Avx2, classifyByBlocks<classifyBlockAvx2>});
    }
#endif
#if defined(__SSE2__)
    classifiers.push_back({"sse2", VectorWidth::Sse2, classifyByBlocks<classifyBlock>});
#endif
    return classifiers;
}

ByteClassifier byteClassifierFor(VectorWidth widest) {
    for (const ByteClassifier& classifier : vectorByteClassifiers()) {
        if (classifier.width <= widest) {
            return classifier;
        }
    }
    return {"one by one", VectorWidth::None, classifyBytesOneByOne};
}

const ByteClassifier& byteClassifierInUse() {
    static const ByteClassifier inUse = byteClassifierFor(widestVectorInUse());
    return inUse;
}

void classifyBytes(std::string_view line, ByteClassMasks& masks) {
    static const auto classify = byteClassifierInUse().classify;
    classify(line, masks);
}

} // namespace sorviken::detection
