#pragma once

// Writing the characters of a converted word, each as what it becomes in
// one direction. A word's characters are word characters (CharacterClasses.h):
// ASCII, or two bytes that start with D0 or D1, and each becomes one or two
// bytes. The quick judge writes every converted word so; byte by byte
// everywhere, and with AVX-512 where the processor has it and the
// implementation in use allows it (VectorWidth.h).

#include "Direction.h"
#include "KeyReadings.h"
#include "Utf8.h"
#include "VectorWidth.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace sorviken::detection {

// What each character below the end of the Cyrillic block becomes in
// UTF-8, in each direction.
struct ConvertedBytes {
    std::array<char, 4> bytes;
    std::uint8_t length;
};
using ConvertedBytesTable = std::array<ConvertedBytes, kCyrillicEnd>;
inline constexpr auto kConvertedBytes = forEachDirection([](Direction direction) {
    ConvertedBytesTable table{};
    for (char32_t c = 0; c < kCyrillicEnd; ++c) {
        ConvertedBytes& converted = table[c];
        converted.length = static_cast<std::uint8_t>(
            writeUtf8(convertCharacter(direction, c), converted.bytes.data()));
    }
    return table;
});

// Writes the `size` bytes of word characters at `word`, converted, at
// `written`, and returns where it stopped; the room there must take four
// bytes more than the word's conversion.
using WordWriter = char* (*)(char* written, const char* word, std::size_t size,
                             Direction direction);

// Character by character through kConvertedBytes: each copied as four
// bytes, of which its length counts.
inline char* writeWordOneByOne(char* written, const char* word, std::size_t size,
                               Direction direction) {
    const ConvertedBytesTable& table = kConvertedBytes[directionIndex(direction)];
    for (std::size_t i = 0; i < size;) {
        const auto byte = static_cast<std::uint8_t>(word[i]);
        char32_t code = byte;
        if (byte < 0x80) {
            ++i;
        } else {
            code = (code & 0x1F) << 6 | (word[i + 1] & 0x3F);
            i += 2;
        }
        const ConvertedBytes& converted = table[code];
        std::memcpy(written, converted.bytes.data(), 4);
        written += converted.length;
    }
    return written;
}

// The vector writer this processor has no wider than `widest`, or nullptr.
WordWriter vectorWordWriterFor(VectorWidth widest);
// The one that the implementation in use allows:
// vectorWordWriterFor(widestVectorInUse()).
WordWriter vectorWordWriter();

} // namespace sorviken::detection
