#include "WordReadingCache.h"

#include "WordChoice.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

namespace sorviken::detection {

void WordReadingCache::FreeTable::operator()(void* table) const {
    std::free(table);
}

namespace {

bool fitsPacked(int cost) {
    return cost == kImpossible || (cost > std::numeric_limits<std::int16_t>::min() &&
                                   cost < std::numeric_limits<std::int16_t>::max());
}

} // namespace

WordReadingCache::Table WordReadingCache::tableOf(std::size_t bytes) {
    // All zero bytes are all slots empty: a slot is an aggregate of plain
    // values, which the zeroed block holds.
    static_assert(std::is_trivially_copyable_v<ShortSlot> && std::is_aggregate_v<ShortSlot>);
    static_assert(std::is_trivially_copyable_v<LongSlot> && std::is_aggregate_v<LongSlot>);
    Table table{std::unique_ptr<void, FreeTable>(std::calloc(bytes + kCacheLine, 1)), nullptr};
    if (!table.allocation) {
        throw std::bad_alloc();
    }
    const auto address = reinterpret_cast<std::uintptr_t>(table.allocation.get());
    table.start = reinterpret_cast<void*>((address + kCacheLine - 1) / kCacheLine * kCacheLine);
    return table;
}

WordReadingCache::WordReadingCache()
    : shortTable_(tableOf(2 * kSets * sizeof(ShortSlot))),
      longTable_(tableOf(2 * kLongSets * sizeof(LongSlot))),
      shortSlots_(static_cast<ShortSlot*>(shortTable_.start)),
      longSlots_(static_cast<LongSlot*>(longTable_.start)),
      shortLastUsed_(std::make_unique<std::uint8_t[]>(kSets)),
      longLastUsed_(std::make_unique<std::uint8_t[]>(kLongSets)) {
    // A set of two short slots is one cache line; one of two long slots,
    // 96 bytes, lies on the two that prefetch asks for.
    static_assert(2 * sizeof(ShortSlot) == kCacheLine);
}

void WordReadingCache::remember(std::string_view word, std::size_t place,
                                const std::array<RememberedReading, 2>& readings) {
    if (word.empty() || word.size() > kLongestWord || !fitsPacked(readings[0].cost) ||
        !fitsPacked(readings[1].cost)) {
        return;
    }
    if (word.size() <= kLongestShortWord) {
        rememberIn(shortSlots_, shortLastUsed_.get(), firstSet(place), secondSet(place), word,
                   readings);
    } else {
        rememberIn(longSlots_, longLastUsed_.get(), longSetOf(firstSet(place)),
                   longSetOf(secondSet(place)), word, readings);
    }
}

template <typename Slot>
void WordReadingCache::rememberIn(Slot* slots, std::uint8_t* lastUsed, std::size_t first,
                                  std::size_t second, std::string_view word,
                                  const std::array<RememberedReading, 2>& readings) {
    // An empty way of the first set, or else of the second, or else the
    // way of the first set not used last.
    std::size_t set = first;
    Slot* ways = slots + 2 * set;
    if (ways[0].length != 0 && ways[1].length != 0) {
        Slot* other = slots + 2 * second;
        if (other[0].length == 0 || other[1].length == 0) {
            set = second;
            ways = other;
        }
    }
    const std::uint8_t way = ways[0].length == 0   ? 0
                             : ways[1].length == 0 ? 1
                                                   : static_cast<std::uint8_t>(1 - lastUsed[set]);
    Slot& slot = ways[way];
    slot.length = static_cast<std::uint8_t>(word.size());
    std::memcpy(slot.bytes.data(), word.data(), word.size());
    for (std::size_t r = 0; r < 2; ++r) {
        slot.readings[r] = packed(readings[r]);
    }
    lastUsed[set] = way;
}

} // namespace sorviken::detection
