#pragma once

// The readings of words judged lately, so that a word met again is not
// scored again: real text repeats its words, and scoring a word's readings
// costs most of the judgement. A word's readings depend on its characters
// alone (LineJudge::scoreWord), so a reading remembered is the reading the
// word would get anew. Fixed in size: each word has a set of two slots,
// the one used less lately giving way to a new word. The table comes
// zeroed from the system (calloc of a block this large maps fresh pages),
// so a program that judges a few words touches a few pages of it and
// starts as fast as without it.

#include "Direction.h"

#include <array>
#include <cstddef>
#include <cstdint>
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

    // The set where the word of these bytes is remembered, if at all.
    static std::size_t setOf(std::string_view word);

    // Asks the processor for a set ahead of its use: the judge asks for
    // the sets of a line's words at once, and the table is larger than
    // the processor's caches.
    void prefetch(std::size_t set) const {
        const Slot* slots = slots_.get() + 2 * set;
        __builtin_prefetch(slots);
        __builtin_prefetch(reinterpret_cast<const char*>(slots + 2) - 1);
    }

    // The Russian and the English reading of the word of these bytes, into
    // `readings`; false if it is not remembered. `set` is setOf(word).
    bool find(std::string_view word, std::size_t set, std::array<RememberedReading, 2>& readings);

    void remember(std::string_view word, std::size_t set,
                  const std::array<RememberedReading, 2>& readings);

private:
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
    std::unique_ptr<Slot, FreeTable> slots_;   // two a set
    std::unique_ptr<std::uint8_t[]> lastUsed_; // for each set, the way used last
};

} // namespace sorviken::detection
