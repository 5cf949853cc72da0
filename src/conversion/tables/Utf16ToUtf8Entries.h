#pragma once

// UTF-16 pages -> UTF-8 entries: the table of the portable UTF-8 code,
// filled at compile time from the UTF-16 pages (see README.md). Text in which most
// characters take one or two bytes (Latin, Cyrillic, punctuation, digits)
// converts through them byte by byte, without decoding.
//
// Each input byte gets one entry: up to three output bytes and their count.
// A byte that leads a well-formed two-byte sequence gets the entry of the
// whole character, marked as a pair, and the continuation byte after it
// then writes nothing. Since C2..DF always take exactly one continuation
// byte, whether a byte starts a pair depends only on itself and the byte
// after it. So the entry is looked up by the two bytes together, and the
// bytes of a run convert independently of one another: a byte-wise loop
// without branches.
//
// Every other byte is written as it is: an ill-formed byte, and each byte of
// a three- or four-byte character, since of those only № ever changes (see
// ChangingCharacters.h). So the byte-wise loop takes any text, except where
// a № may stand in a direction that changes it.

#include "ChangingCharacters.h"
#include "Direction.h"
#include "Utf8.h"
#include "Windows1251BytesToUtf16Pages.h"

#include <array>
#include <cstdint>

namespace sorviken {

// An entry, as a little-endian 32-bit word: bytes 0 to 2 are the output
// bytes, bits 24 and 25 their count, bit 31 the pair mark.
using Utf8Entry = std::uint32_t;
inline constexpr Utf8Entry kUtf8PairMark = 0x80000000u;

constexpr std::size_t utf8EntryLength(Utf8Entry e) {
    return (e >> 24) & 3;
}
constexpr bool isUtf8Pair(Utf8Entry e) {
    return (e & kUtf8PairMark) != 0;
}

constexpr Utf8Entry packUtf8Entry(char32_t c) {
    char bytes[kMaxUtf8SequenceLength] = {};
    const std::size_t length = writeUtf8(c, bytes);
    Utf8Entry e = static_cast<Utf8Entry>(length) << 24;
    for (std::size_t i = 0; i < length; ++i) {
        e |= static_cast<Utf8Entry>(static_cast<std::uint8_t>(bytes[i])) << (8 * i);
    }
    return e;
}

constexpr bool isUtf8PairLead(std::uint8_t byte) {
    return byte >= 0xC2 && byte <= 0xDF;
}

// The entries a byte can have, looked up by the byte and the byte after it:
// 0..255 for a byte taken on its own (ASCII converts; any other byte
// is written as it is: a stray continuation byte, or a lead byte that does
// not start a two-byte pair here), then one per two-byte character.
struct Utf8Entries {
    static constexpr std::size_t kPairBase = 256;
    std::array<Utf8Entry, kPairBase + 32 * 64> entries{};

    // Without a branch: the portable byte loop looks every byte up here.
    static constexpr std::size_t indexOf(std::uint8_t byte, std::uint8_t next) {
        const bool pair = isUtf8PairLead(byte) && isUtf8Continuation(next);
        const std::size_t pairIndex = kPairBase + ((byte & 0x1Fu) << 6 | (next & 0x3Fu));
        return pair ? pairIndex : byte;
    }
};

constexpr Utf8Entries buildUtf8Entries(Direction direction) {
    Utf8Entries table;
    for (int byte = 0; byte < 256; ++byte) {
        const auto c = static_cast<char16_t>(byte);
        table.entries[byte] = byte < 0x80 ? packUtf8Entry(convertUtf16Unit(direction, c))
                                          : (Utf8Entry{1} << 24 | static_cast<Utf8Entry>(byte));
    }
    for (int lead = 0xC2; lead <= 0xDF; ++lead) {
        for (int continuation = 0x80; continuation <= 0xBF; ++continuation) {
            const auto c = static_cast<char16_t>((lead & 0x1F) << 6 | (continuation & 0x3F));
            table.entries[Utf8Entries::indexOf(static_cast<std::uint8_t>(lead),
                                               static_cast<std::uint8_t>(continuation))] =
                packUtf8Entry(convertUtf16Unit(direction, c)) | kUtf8PairMark;
        }
    }
    return table;
}

// No table for Direction::None, which copies.
inline constexpr std::array<Utf8Entries, 3> kUtf8Entries = {
    buildUtf8Entries(Direction::Full),
    buildUtf8Entries(Direction::EngRus),
    buildUtf8Entries(Direction::RusEng),
};

constexpr const Utf8Entries& utf8Entries(Direction direction) {
    return kUtf8Entries[directionIndex(direction) - 1];
}
static_assert(directionIndex(Direction::None) == 0);

} // namespace sorviken
