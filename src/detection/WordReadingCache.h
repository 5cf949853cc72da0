#pragma once

// The readings of words judged lately, so that a word met again is not
// scored again: real text repeats its words, and scoring a word's readings
// costs most of the judgement. A word's readings depend on its characters
// alone (LineJudge::scoreWord), so a reading remembered is the reading the
// word would get anew. Fixed in size: one slot per hash, the newest word
// taking it. The table comes zeroed from the system (calloc of a block
// this large maps fresh pages), so a program that judges a few words
// touches a few pages of it and starts as fast as without it.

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
    // to score than to compare.
    static constexpr std::size_t kLongestWord = 46; // in bytes of UTF-8
    static constexpr std::size_t kSlots = 32768;

    WordReadingCache();

    // Where the word of these bytes is remembered, if at all.
    static std::size_t slotOf(std::string_view word);

    // Asks the processor for a slot ahead of its use: the judge asks for
    // the slots of a line's words at once, and the table is larger than
    // the processor's caches.
    void prefetch(std::size_t slot) const { __builtin_prefetch(slots_.get() + slot); }

    // The Russian and the English reading of the word of these bytes, or
    // nullptr if it is not remembered; `slot` is slotOf(word).
    const std::array<RememberedReading, 2>* find(std::string_view word, std::size_t slot) const;

    void remember(std::string_view word, std::size_t slot,
                  const std::array<RememberedReading, 2>& readings);

private:
    struct Slot {
        std::uint8_t length = 0; // 0: empty
        std::array<char, kLongestWord> bytes{};
        std::array<RememberedReading, 2> readings{};
    };

    struct FreeTable {
        void operator()(void* table) const;
    };
    std::unique_ptr<Slot, FreeTable> slots_;
};

} // namespace sorviken::detection
