#pragma once

// The readings of words judged lately, so that a word met again is not
// scored again: real text repeats its words, and scoring a word's readings
// costs most of the judgement. A word's readings depend on its characters
// alone (LineJudge::scoreWord), so a reading remembered is the reading the
// word would get anew. Fixed in size: each word may stand in either of
// two sets of two slots each, so that a word whose first set is crowded
// takes the room of its second; where both are full, the slot of its
// first set used less lately gives way. Most words are short (97% of
// those of real text take up to kLongestShortWord bytes), and their slots
// are small enough that a set lies on one cache line: looking a short
// word up touches at most two lines. The longer words have a smaller
// table of their own, of larger slots. The tables come
// zeroed from the system (calloc of a block this large maps fresh pages),
// so a program that judges a few words touches a few pages of it and
// starts as fast as without it.

#include "Direction.h"
#include "WordChoice.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sorviken::detection {

// A word's best reading in one language: its cost, its direction and the
// characters it converts, counted from the word's first.
struct RememberedReading {
    int cost;
    Direction direction;
    std::uint8_t convertFrom;
    std::uint8_t convertTo;
};

class WordReadingCache {
public:
    // Longer words are not remembered: they are rare, and cost little more
    // to score than to compare.
    static constexpr std::size_t kLongestWord = 35; // in bytes of UTF-8
    // Words up to this long take the table of short words, whose slot takes
    // 32 bytes, the others that of long words, 48 bytes.
    static constexpr std::size_t kLongestShortWord = 23;
    static constexpr std::size_t kSetBits = 15;
    static constexpr std::size_t kSets = std::size_t{1} << kSetBits;
    // The long words' sets: a place's sets, cut to this many.
    static constexpr std::size_t kLongSets = std::size_t{1} << 12;

    WordReadingCache();

    // A judge that keeps its line in a copy of its own, with this many
    // bytes readable after it, hashes and compares the line's words with
    // loads of a fixed size, masked to each word's length (placeOfPadded,
    // findPadded): with no branch on the length, which changes from one
    // word to the next.
    static constexpr std::size_t kPadding = 32;

    // The two sets where the word of these bytes may be remembered, packed
    // in one number (see firstSet and secondSet), small enough to keep
    // beside each word of a line.
    static std::uint32_t placeOf(std::string_view word) {
        // Eight bytes at a time, zeros after the last, mixed by
        // multiplication: at least two such pieces, so that a word of up to
        // kShortWord bytes takes the same steps whatever its length.
        std::uint64_t hash = seedOf(word.size());
        std::size_t at = 0;
        do {
            std::uint64_t piece = 0;
            if (at < word.size()) {
                std::memcpy(&piece, word.data() + at, std::min<std::size_t>(8, word.size() - at));
            }
            hash = mixed(hash, piece);
            at += 8;
        } while (at < word.size() || at < kShortWord);
        return placeFrom(hash);
    }
    // placeOf for a word with kPadding readable bytes after it.
    static std::uint32_t placeOfPadded(const char* word, std::size_t size) {
        // The masks take a load's first bytes for its lowest, as they are
        // on a little-endian processor; elsewhere the word goes to placeOf.
        if (size > kShortWord || std::endian::native != std::endian::little) {
            return placeOf({word, size});
        }
        const std::uint64_t first = load8(word) & lowBytes(std::min<std::size_t>(size, 8));
        const std::uint64_t second = load8(word + 8) & lowBytes(size > 8 ? size - 8 : 0);
        return placeFrom(mixed(mixed(seedOf(size), first), second));
    }
    static std::size_t firstSet(std::size_t place) { return place & (kSets - 1); }
    static std::size_t secondSet(std::size_t place) { return place >> kSetBits; }

    // Asks the processor for the sets of a word of `size` bytes ahead of
    // their use: the judge asks for those of a line's words at once, and
    // the tables are larger than the processor's caches.
    void prefetch(std::size_t place, std::size_t size) const {
        if (size <= kLongestShortWord) {
            prefetchLine(shortSlots_ + 2 * firstSet(place));
            prefetchLine(shortSlots_ + 2 * secondSet(place));
        } else {
            prefetchLongSet(longSetOf(firstSet(place)));
            prefetchLongSet(longSetOf(secondSet(place)));
        }
    }

    // The Russian and the English reading of the word of these bytes, into
    // `readings`; false if it is not remembered. `place` is placeOf(word).
    bool find(std::string_view word, std::size_t place,
              std::array<RememberedReading, 2>& readings) {
        return find(word, place, readings.data());
    }
    // The same into two readings at `readings`, which a judge keeps in a
    // row for all of a line's words.
    bool find(std::string_view word, std::size_t place, RememberedReading* readings) {
        return findAs<&sameBytes>(word, place, readings);
    }
    // find for a word with kPadding readable bytes after it.
    bool findPadded(std::string_view word, std::size_t place, RememberedReading* readings) {
#if defined(__SSE2__)
        if (!word.empty() && word.size() <= kLongestShortWord) {
            return findShortPadded(word, place, readings);
        }
#endif
        return findAs<&samePaddedBytes>(word, place, readings);
    }

    void remember(std::string_view word, std::size_t place,
                  const std::array<RememberedReading, 2>& readings);

private:
    // GCC 12 at -O3 drops __builtin_prefetch here where a branch chooses
    // between the tables, and every word's lines then come in only when
    // read: the instruction is written out on x86-64.
    static void prefetchLine(const void* at) {
#if defined(__x86_64__)
        asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(at)));
#else
        __builtin_prefetch(at);
#endif
    }
    static std::size_t longSetOf(std::size_t set) {
        return set & (kLongSets - 1);
    }
    void prefetchLongSet(std::size_t set) const {
        const LongSlot* slots = longSlots_ + 2 * set;
        prefetchLine(slots);
        prefetchLine(reinterpret_cast<const char*>(slots + 2) - 1);
    }

    using SameBytes = bool (*)(const char* remembered, const char* word, std::size_t size);

    template <SameBytes Same>
    bool findAs(std::string_view word, std::size_t place, RememberedReading* readings) {
        if (word.size() > kLongestWord || word.empty()) {
            return false;
        }
        if (word.size() <= kLongestShortWord) {
            return findIn<Same>(shortSlots_, shortLastUsed_.get(), firstSet(place), word,
                                readings) ||
                   findIn<Same>(shortSlots_, shortLastUsed_.get(), secondSet(place), word,
                                readings);
        }
        return findIn<Same>(longSlots_, longLastUsed_.get(), longSetOf(firstSet(place)), word,
                            readings) ||
               findIn<Same>(longSlots_, longLastUsed_.get(), longSetOf(secondSet(place)), word,
                            readings);
    }

    template <SameBytes Same, typename Slot>
    static bool findIn(const Slot* slots, std::uint8_t* lastUsed, std::size_t set,
                       std::string_view word, RememberedReading* readings) {
        for (std::uint8_t way = 0; way < 2; ++way) {
            const Slot& slot = slots[2 * set + way];
            // Both asked at once: the bytes' comparison costs no more than
            // a branch on the length that the next word may take otherwise.
            const bool sameLength = slot.length == word.size();
            if (sameLength & Same(slot.bytes.data(), word.data(), word.size())) {
                for (std::size_t r = 0; r < 2; ++r) {
                    readings[r] = unpacked(slot.readings[r]);
                }
                lastUsed[set] = way;
                return true;
            }
        }
        return false;
    }

#if defined(__SSE2__)
    // A short word with kPadding readable bytes after it, compared with a
    // slot whole: its length and bytes as a slot that holds it starts,
    // against the slot's first 32 bytes, its own and no other's, so that
    // each comparison reads only the cache line that prefetch asked for.
    // The word's side is made once for the four slots.
    bool findShortPadded(std::string_view word, std::size_t place, RememberedReading* readings) {
        static_assert(offsetof(ShortSlot, length) == 0 && offsetof(ShortSlot, bytes) == 1);
        static_assert(kPadding >= 31);
        const auto* bytes = reinterpret_cast<const __m128i*>(word.data());
        const __m128i low = _mm_or_si128(_mm_slli_si128(_mm_loadu_si128(bytes), 1),
                                         _mm_cvtsi32_si128(static_cast<int>(word.size())));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(word.data() + 15));
        // The length's byte and the word's.
        const std::uint32_t counted = ~std::uint32_t{0} >> (31 - word.size());
        const auto matches = [&](const ShortSlot& slot) {
            const auto* at = reinterpret_cast<const __m128i*>(&slot);
            const std::uint32_t equal =
                static_cast<std::uint32_t>(
                    _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_load_si128(at), low))) |
                static_cast<std::uint32_t>(
                    _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_load_si128(at + 1), high)))
                    << 16;
            return static_cast<unsigned>((equal & counted) == counted);
        };
        // All four slots compared, on the two lines asked for, and the first
        // that holds the word taken without a branch on which: the way a
        // word stands in changes from one word to the next, and a branch on
        // it was mispredicted.
        const std::size_t sets[2] = {firstSet(place), secondSet(place)};
        const ShortSlot* first = shortSlots_ + 2 * sets[0];
        const ShortSlot* second = shortSlots_ + 2 * sets[1];
        const unsigned hits = matches(first[0]) | matches(first[1]) << 1 | matches(second[0]) << 2 |
                              matches(second[1]) << 3;
        if (hits == 0) {
            return false;
        }
        const auto k = static_cast<unsigned>(__builtin_ctz(hits));
        const std::size_t set = sets[k >> 1];
        const ShortSlot& slot = shortSlots_[2 * set + (k & 1)];
        readings[0] = unpacked(slot.readings[0]);
        readings[1] = unpacked(slot.readings[1]);
        shortLastUsed_[set] = static_cast<std::uint8_t>(k & 1);
        return true;
    }
#endif

    static std::uint64_t load8(const char* p) {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        return v;
    }
    static std::uint32_t load4(const char* p) {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    // Fewer than eight bytes as a number, read in at most two loads, which
    // overlap: for four bytes or more the first four and the last four.
    static std::uint64_t loadShort(const char* p, std::size_t size) {
        if (size >= 4) {
            return std::uint64_t{load4(p + size - 4)} << 32 | load4(p);
        }
        if (size == 0) {
            return 0;
        }
        const auto byte = [&](std::size_t i) { return std::uint64_t{std::uint8_t(p[i])}; };
        return byte(0) | byte(size / 2) << 8 | byte(size - 1) << 16;
    }
    static constexpr std::size_t kShortWord = 16;

    static std::uint64_t seedOf(std::size_t size) {
        return size * 0x9E3779B97F4A7C15ull;
    }
    static std::uint64_t mixed(std::uint64_t hash, std::uint64_t piece) {
        hash = (hash ^ piece) * 0xFF51AFD7ED558CCDull;
        return hash ^ hash >> 32;
    }
    static std::uint32_t placeFrom(std::uint64_t hash) {
        hash *= 0xC4CEB9FE1A85EC53ull;
        hash ^= hash >> 29;
        return static_cast<std::uint32_t>(hash % kSets | (hash >> 32) % kSets << kSetBits);
    }
    // The lowest `count` bytes of eight, as a mask.
    static std::uint64_t lowBytes(std::size_t count) {
        static constexpr auto kMasks = [] {
            std::array<std::uint64_t, 9> masks{};
            for (std::size_t k = 1; k < masks.size(); ++k) {
                masks[k] = masks[k - 1] << 8 | 0xFF;
            }
            return masks;
        }();
        return kMasks[count];
    }

    // A slot's bytes and a word's, the word's with kPadding bytes readable
    // after it: up to 32 bytes compared at once, all of them whatever the
    // size. Only long words come here where there is SSE2, and 32 bytes are
    // readable from a long slot's bytes' start.
    static bool samePaddedBytes(const char* remembered, const char* word, std::size_t size) {
#if defined(__SSE2__)
        static_assert(kPadding >= 32 && sizeof(LongSlot) - offsetof(LongSlot, bytes) >= 32);
        if (size <= 32) {
            const auto equalIn = [&](std::size_t at) {
                const __m128i a =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(remembered + at));
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(word + at));
                return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b)));
            };
            const std::uint32_t equal = equalIn(0) | equalIn(16) << 16;
            const std::uint32_t wanted = ~std::uint32_t{0} >> (32 - size); // size is 1 to 32
            return (equal & wanted) == wanted;
        }
#endif
        return sameBytes(remembered, word, size);
    }
    static bool sameBytes(const char* a, const char* b, std::size_t size) {
        for (; size >= 8; size -= 8, a += 8, b += 8) {
            if (load8(a) != load8(b)) {
                return false;
            }
        }
        return loadShort(a, size) == loadShort(b, size);
    }

    static constexpr std::int16_t kNoCost = std::numeric_limits<std::int16_t>::max();

    // A reading in four bytes; kImpossible as kNoCost. Its edges are at
    // most kLongestWord, in six bits, and its direction takes two.
    struct PackedReading {
        std::int16_t cost;
        std::uint8_t directionAndFrom; // the direction in the upper two bits
        std::uint8_t convertTo;
    };
    static_assert(kLongestWord < 64 && [] {
        for (const Direction direction : kAllDirections) {
            if (static_cast<unsigned>(direction) >= 4) {
                return false;
            }
        }
        return true;
    }());
    static PackedReading packed(const RememberedReading& reading) {
        return {reading.cost == kImpossible ? kNoCost : static_cast<std::int16_t>(reading.cost),
                static_cast<std::uint8_t>(static_cast<unsigned>(reading.direction) << 6 |
                                          reading.convertFrom),
                reading.convertTo};
    }
    static RememberedReading unpacked(const PackedReading& p) {
        return {p.cost == kNoCost ? kImpossible : p.cost,
                static_cast<Direction>(p.directionAndFrom >> 6),
                static_cast<std::uint8_t>(p.directionAndFrom & 0x3F), p.convertTo};
    }

    template <std::size_t Bytes> struct SlotOf {
        std::uint8_t length = 0; // 0: empty
        std::array<char, Bytes> bytes{};
        std::array<PackedReading, 2> readings{};
    };
    // Two of a set on one cache line, each on its own half of it.
    using ShortSlot = SlotOf<kLongestShortWord>;
    static_assert(sizeof(ShortSlot) == 32);
    // A set on two cache lines; four bytes more than kLongestWord, for size.
    using LongSlot = SlotOf<kLongestWord + 4>;
    static_assert(sizeof(LongSlot) == 48);

    template <typename Slot>
    void rememberIn(Slot* slots, std::uint8_t* lastUsed, std::size_t first, std::size_t second,
                    std::string_view word, const std::array<RememberedReading, 2>& readings);

    struct FreeTable {
        void operator()(void* table) const;
    };
    static constexpr std::size_t kCacheLine = 64;
    // Each table from a cache line's start, two slots a set.
    struct Table {
        std::unique_ptr<void, FreeTable> allocation;
        void* start;
    };
    static Table tableOf(std::size_t bytes);
    Table shortTable_;
    Table longTable_;
    ShortSlot* shortSlots_;
    LongSlot* longSlots_;
    // For each set, the way used last.
    std::unique_ptr<std::uint8_t[]> shortLastUsed_;
    std::unique_ptr<std::uint8_t[]> longLastUsed_;
};

} // namespace sorviken::detection
