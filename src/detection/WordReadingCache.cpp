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

constexpr std::int16_t kNoCost = std::numeric_limits<std::int16_t>::max();

bool fitsPacked(int cost) {
    return cost == kImpossible ||
           (cost > std::numeric_limits<std::int16_t>::min() && cost < kNoCost);
}

} // namespace

WordReadingCache::WordReadingCache()
    // All zero bytes are all slots empty: a Slot is an aggregate of plain
    // values, which the zeroed block holds.
    : slots_(static_cast<Slot*>(std::calloc(2 * kSets, sizeof(Slot)))),
      lastUsed_(std::make_unique<std::uint8_t[]>(kSets)) {
    static_assert(std::is_trivially_copyable_v<Slot> && std::is_aggregate_v<Slot>);
    static_assert(sizeof(Slot) == 48);
    if (!slots_) {
        throw std::bad_alloc();
    }
}

std::size_t WordReadingCache::setOf(std::string_view word) {
    // Eight bytes at a time, mixed by multiplication: most words are one
    // to three such pieces.
    const char* p = word.data();
    std::size_t left = word.size();
    std::uint64_t hash = word.size() * 0x9E3779B97F4A7C15ull;
    for (; left >= 8; left -= 8, p += 8) {
        std::uint64_t piece;
        std::memcpy(&piece, p, 8);
        hash = (hash ^ piece) * 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 32;
    }
    std::uint64_t piece = 0;
    std::memcpy(&piece, p, left);
    hash = (hash ^ piece) * 0xC4CEB9FE1A85EC53ull;
    hash ^= hash >> 29;
    return static_cast<std::size_t>(hash % kSets);
}

bool WordReadingCache::find(std::string_view word, std::size_t set,
                            std::array<RememberedReading, 2>& readings) {
    if (word.empty() || word.size() > kLongestWord) {
        return false;
    }
    for (std::uint8_t way = 0; way < 2; ++way) {
        const Slot& slot = slots_.get()[2 * set + way];
        if (slot.length == word.size() &&
            std::memcmp(slot.bytes.data(), word.data(), word.size()) == 0) {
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

void WordReadingCache::remember(std::string_view word, std::size_t set,
                                const std::array<RememberedReading, 2>& readings) {
    if (word.empty() || word.size() > kLongestWord || !fitsPacked(readings[0].cost) ||
        !fitsPacked(readings[1].cost)) {
        return;
    }
    // An empty way, or else the one not used last.
    Slot* slots = slots_.get() + 2 * set;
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
