#include "WordReadingCache.h"

#include <cstring>

namespace sorviken::detection {

WordReadingCache::WordReadingCache() : slots_(std::make_unique<std::array<Slot, kSlots>>()) {}

std::size_t WordReadingCache::slotOf(std::string_view word) {
    // FNV-1a over the bytes.
    std::uint32_t hash = 2166136261u;
    for (const char c : word) {
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    }
    return (hash ^ (hash >> 15)) % kSlots;
}

const std::array<RememberedReading, 2>* WordReadingCache::find(std::string_view word) const {
    if (word.empty() || word.size() > kLongestWord) {
        return nullptr;
    }
    const Slot& slot = (*slots_)[slotOf(word)];
    if (slot.length != word.size() || std::memcmp(slot.bytes.data(), word.data(), word.size())) {
        return nullptr;
    }
    return &slot.readings;
}

void WordReadingCache::remember(std::string_view word,
                                const std::array<RememberedReading, 2>& readings) {
    if (word.empty() || word.size() > kLongestWord) {
        return;
    }
    Slot& slot = (*slots_)[slotOf(word)];
    slot.length = static_cast<std::uint8_t>(word.size());
    std::memcpy(slot.bytes.data(), word.data(), word.size());
    slot.readings = readings;
}

} // namespace sorviken::detection
