#pragma once

// The classes of a line's bytes that cutting it into chunks and words
// asks for first, as bit masks of 64 bytes each, found many bytes at a
// time: with them the quick judge (QuickLineJudge) steps from one chunk to
// the next and takes a chunk that is one word whole, and reads characters
// one by one only in the chunks that hold anything else (digits, joiners,
// other marks, characters beyond the Russian letters).

#include "VectorWidth.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace sorviken::detection {

// Bit i of each mask is byte 64 * block + i of the line.
struct ByteClassBlock {
    // ASCII white space (space, \t to \r); set past the end of the line.
    std::uint64_t space;
    // A byte of a word character (CharacterClasses.h): an ASCII one, or
    // either byte of a Russian letter in UTF-8. Clear past the end.
    std::uint64_t word;
    // An ASCII letter.
    std::uint64_t latin;
    // The second byte of a Russian letter.
    std::uint64_t russianSecond;
};

// The blocks of a line, and one more past its end (all space, no word), so
// that a search for a byte that is no word character always stops.
using ByteClassMasks = std::vector<ByteClassBlock>;

// Fills `masks` for `line`: with AVX-512, AVX2 or SSE2 where the processor
// has them and the implementation in use allows them (widestVectorInUse),
// else byte by byte.
void classifyBytes(std::string_view line, ByteClassMasks& masks);

// The vector ways to classify that this processor has, the fastest first,
// for the tests that hold each to classifyBytesOneByOne.
struct ByteClassifier {
    const char* name;
    VectorWidth width;
    void (*classify)(std::string_view line, ByteClassMasks& masks);
};
std::vector<ByteClassifier> vectorByteClassifiers();

// The fastest of them no wider than `widest`, or the way byte by byte.
ByteClassifier byteClassifierFor(VectorWidth widest);
// The one that classifyBytes takes: byteClassifierFor(widestVectorInUse()).
const ByteClassifier& byteClassifierInUse();

// The same byte by byte, from the class table: the reference that the
// vector code is held to.
void classifyBytesOneByOne(std::string_view line, ByteClassMasks& masks);

// The first byte at or after `from` (at most `size`) that is no ASCII
// white space; `size` if there is none.
inline std::size_t firstNonSpace(const ByteClassMasks& masks, std::size_t from, std::size_t size) {
    std::size_t block = from / 64;
    std::uint64_t bits = ~masks[block].space & ~std::uint64_t{0} << (from % 64);
    while (bits == 0) {
        if (++block * 64 >= size) {
            return size;
        }
        bits = ~masks[block].space;
    }
    return block * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
}

// The first byte at or after `from` (at most the line's size) that is no
// byte of a word character; the line's size if there is none.
inline std::size_t firstNonWord(const ByteClassMasks& masks, std::size_t from) {
    std::size_t block = from / 64;
    std::uint64_t bits = ~masks[block].word & ~std::uint64_t{0} << (from % 64);
    while (bits == 0) {
        bits = ~masks[++block].word;
    }
    return block * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
}

inline bool isSpaceByte(const ByteClassMasks& masks, std::size_t at) {
    return (masks[at / 64].space >> (at % 64)) & 1;
}

// The bits set in `bits`. x86-64's baseline has no instruction for it, and
// the compiler's builtin calls a function there: this takes a dozen
// instructions in line.
constexpr std::size_t bitCount(std::uint64_t bits) {
    bits -= (bits >> 1) & 0x5555555555555555ull;
    bits = (bits & 0x3333333333333333ull) + ((bits >> 2) & 0x3333333333333333ull);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<std::size_t>((bits * 0x0101010101010101ull) >> 56);
}

// Whether any bit of one mask is set among bytes [begin, end), begin < end:
// cheaper than counting them, where the count is not needed.
template <std::uint64_t ByteClassBlock::*Mask>
bool anyIn(const ByteClassMasks& masks, std::size_t begin, std::size_t end) {
    const std::size_t first = begin / 64;
    const std::size_t last = (end - 1) / 64;
    std::uint64_t bits = masks[first].*Mask & ~std::uint64_t{0} << (begin % 64);
    for (std::size_t block = first + 1; block <= last; ++block) {
        if (bits != 0) {
            return true;
        }
        bits = masks[block].*Mask;
    }
    return (bits & ~std::uint64_t{0} >> (63 - (end - 1) % 64)) != 0;
}

// How many bits of one mask are set among bytes [begin, end), begin < end.
template <std::uint64_t ByteClassBlock::*Mask>
std::size_t countIn(const ByteClassMasks& masks, std::size_t begin, std::size_t end) {
    const std::size_t first = begin / 64;
    const std::size_t last = (end - 1) / 64;
    const std::uint64_t head = masks[first].*Mask & ~std::uint64_t{0} << (begin % 64);
    const std::uint64_t tailBits = ~std::uint64_t{0} >> (63 - (end - 1) % 64);
    if (first == last) {
        return bitCount(head & tailBits);
    }
    std::size_t count = bitCount(head) + bitCount(masks[last].*Mask & tailBits);
    for (std::size_t block = first + 1; block < last; ++block) {
        count += bitCount(masks[block].*Mask);
    }
    return count;
}

} // namespace sorviken::detection
