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

WordReadingCache::WordReadingCache()
    // All zero bytes are all slots empty: a Slot is an aggregate of plain
    // values, which the zeroed block holds.
    : table_(std::calloc(2 * kSets * sizeof(Slot) + kCacheLine, 1)),
      lastUsed_(std::make_unique<std::uint8_t[]>(kSets)) {
    static_assert(std::is_trivially_copyable_v<Slot> && std::is_aggregate_v<Slot>);
    // A set of two slots takes 96 bytes: from a cache line's start, each set
    // lies on two cache lines, the two that prefetch asks for.
    static_assert(sizeof(Slot) == 48);
    if (!table_) {
        throw std::bad_alloc();
    }
    const auto address = reinterpret_cast<std::uintptr_t>(table_.get());
    slots_ = reinterpret_cast<Slot*>((address + kCacheLine - 1) / kCacheLine * kCacheLine);
}

void WordReadingCache::remember(std::string_view word, std::size_t place,
                                const std::array<RememberedReading, 2>& readings) {
    if (word.empty() || word.size() > kLongestWord || !fitsPacked(readings[0].cost) ||
        !fitsPacked(readings[1].cost)) {
        return;
    }
    // An empty way of the first set, or else of the second, or else the
    // way of the first set not used last.
    std::size_t set = firstSet(place);
    Slot* slots = slots_ + 2 * set;
    if (slots[0].length != 0 && slots[1].length != 0) {
        Slot* other = slots_ + 2 * secondSet(place);
        if (other[0].length == 0 || other[1].length == 0) {
            set = secondSet(place);
            slots = other;
        }
    }
    const std::uint8_t way = slots[0].length == 0   ? 0
                             : slots[1].length == 0 ? 1
                                                    : static_cast<std::uint8_t>(1 - lastUsed_[set]);
    Slot& slot = slots[way];
    slot.length = static_cast<std::uint8_t>(word.size());
    std::memcpy(slot.bytes.data(), word.data(), word.size());
    for (std::size_t r = 0; r < 2; ++r) {
        const RememberedReading& reading = readings[r];
        slot.readings[r] = {
            reading.cost == kImpossible ? kNoCost : static_cast<std::int16_t>(reading.cost),
            static_cast<std::uint8_t>(reading.direction), reading.convertFrom, reading.convertTo};
    }
    lastUsed_[set] = way;
}

} // namespace sorviken::detection
