#include "WordReadingCache.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

namespace sorviken::detection {

void WordReadingCache::FreeTable::operator()(void* table) const {
    std::free(table);
}

WordReadingCache::WordReadingCache()
    // All zero bytes are all slots empty: a Slot is an aggregate of plain
    // values, which the zeroed block holds.
    : slots_(static_cast<Slot*>(std::calloc(kSlots, sizeof(Slot)))) {
    static_assert(std::is_trivially_copyable_v<Slot> && std::is_aggregate_v<Slot>);
    if (!slots_) {
        throw std::bad_alloc();
    }
}

std::size_t WordReadingCache::slotOf(std::string_view word) {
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
    return static_cast<std::size_t>(hash % kSlots);
}

const std::array<RememberedReading, 2>* WordReadingCache::find(std::string_view word,
                                                               std::size_t slotIndex) const {
    if (word.empty() || word.size() > kLongestWord) {
        return nullptr;
    }
    const Slot& slot = slots_.get()[slotIndex];
    if (slot.length != word.size() || std::memcmp(slot.bytes.data(), word.data(), word.size())) {
        return nullptr;
    }
    return &slot.readings;
}

void WordReadingCache::remember(std::string_view word, std::size_t slotIndex,
                                const std::array<RememberedReading, 2>& readings) {
    if (word.empty() || word.size() > kLongestWord) {
        return;
    }
    Slot& slot = slots_.get()[slotIndex];
    slot.length = static_cast<std::uint8_t>(word.size());
    std::memcpy(slot.bytes.data(), word.data(), word.size());
    slot.readings = readings;
}

} // namespace sorviken::detection
