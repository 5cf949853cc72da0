#pragma once

// The readings of words judged lately, so that a word met again is not
// scored again: real text repeats its words, and scoring a word's readings
// costs most of the judgement. A word's readings depend on its characters
// alone (LineJudge::scoreWord), so a reading remembered is the reading the
// word would get anew. Fixed in size: each word may stand in either of
// two sets of two slots each, so that a word whose first set is crowded
// takes the room of its second; where both are full, the slot of its
// first set used less lately gives way. The table comes
// zeroed from the system (calloc of a block this large maps fresh pages),
// so a program that judges a few words touches a few pages of it and
// starts as fast as without it.

#include "Direction.h"
#include "WordChoice.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>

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
    // to score than to compare. A slot takes 48 bytes.
    static constexpr std::size_t kLongestWord = 35; // in bytes of UTF-8
    static constexpr std::size_t kSets = 32768;

    WordReadingCache();

    // The two sets where the word of these bytes may be remembered, packed
    // in one number (see firstSet and secondSet).
    static std::size_t placeOf(std::string_view word) {
        // Eight bytes at a time, mixed by multiplication: most words are
        // one to three such pieces.
        const char* p = word.data();
        std::size_t left = word.size();
        std::uint64_t hash = word.size() * 0x9E3779B97F4A7C15ull;
        for (; left >= 8; left -= 8, p += 8) {
            hash = (hash ^ load8(p)) * 0xFF51AFD7ED558CCDull;
            hash ^= hash >> 32;
        }
        hash = (hash ^ loadShort(p, left)) * 0xC4CEB9FE1A85EC53ull;
        hash ^= hash >> 29;
        return static_cast<std::size_t>(hash % kSets | (hash >> 32) % kSets << 32);
    }
    static std::size_t firstSet(std::size_t place) { return place & 0xFFFFFFFFu; }
    static std::size_t secondSet(std::size_t place) { return place >> 32; }

    // Asks the processor for a word's sets ahead of their use: the judge
    // asks for those of a line's words at once, and the table is larger
    // than the processor's caches.
    void prefetch(std::size_t place) const {
        prefetchSet(firstSet(place));
        prefetchSet(secondSet(place));
    }

    // The Russian and the English reading of the word of these bytes, into
    // `readings`; false if it is not remembered. `place` is placeOf(word).
    bool find(std::string_view word, std::size_t place,
              std::array<RememberedReading, 2>& readings) {
        if (word.size() > kLongestWord || word.empty()) {
            return false;
        }
        return findIn(firstSet(place), word, readings) || findIn(secondSet(place), word, readings);
    }

    void remember(std::string_view word, std::size_t place,
                  const std::array<RememberedReading, 2>& readings);

private:
    void prefetchSet(std::size_t set) const {
        const Slot* slots = slots_ + 2 * set;
        __builtin_prefetch(slots);
        __builtin_prefetch(reinterpret_cast<const char*>(slots + 2) - 1);
    }

    bool findIn(std::size_t set, std::string_view word,
                std::array<RememberedReading, 2>& readings) {
        for (std::uint8_t way = 0; way < 2; ++way) {
            const Slot& slot = slots_[2 * set + way];
            if (slot.length == word.size() &&
                sameBytes(slot.bytes.data(), word.data(), word.size())) {
                for (std::size_t r = 0; r < 2; ++r) {
                    const PackedReading& p = slot.readings[r];
                    readings[r] = {p.cost == kNoCost ? kImpossible : p.cost,
                                   static_cast<Direction>(p.direction), p.convertFrom, p.convertTo};
                }
                lastUsed_[set] = way;
                return true;
            }
        }
        return false;
    }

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
    static bool sameBytes(const char* a, const char* b, std::size_t size) {
        for (; size >= 8; size -= 8, a += 8, b += 8) {
            if (load8(a) != load8(b)) {
                return false;
            }
        }
        return loadShort(a, size) == loadShort(b, size);
    }

    static constexpr std::int16_t kNoCost = std::numeric_limits<std::int16_t>::max();

    // A reading in six bytes; kImpossible as kNoCost.
    struct PackedReading {
        std::int16_t cost;
        std::uint8_t direction;
        std::uint8_t convertFrom;
        std::uint8_t convertTo;
    };
    struct Slot {
        std::uint8_t length = 0; // 0: empty
        std::array<char, kLongestWord> bytes{};
        std::array<PackedReading, 2> readings{};
    };

    struct FreeTable {
        void operator()(void* table) const;
    };
    static constexpr std::size_t kCacheLine = 64;
    std::unique_ptr<void, FreeTable> table_;   // the allocation
    Slot* slots_;                              // in it from a cache line's start, two a set
    std::unique_ptr<std::uint8_t[]> lastUsed_; // for each set, the way used last
};

} // namespace sorviken::detection
