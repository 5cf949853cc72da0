// Reading UTF-8 sequences, held to a plain statement of well-formedness:
// decode by the bit patterns, then check the value against the range the
// sequence length allows.

#include "Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace sorviken {
namespace {

using Kind = Utf8Sequence::Kind;

// How many bytes a lead byte announces by its bit pattern, 0 for none.
int announcedLength(std::uint8_t lead) {
    // Judges the bit pattern alone. A continuation byte such as 0x80 and the bytes 0xF8 to 0xFF
    // give 0, while 0xC0, 0xC1 and 0xF5 to 0xF7, which well-formed text cannot hold, still get a
    // length here and are turned down later by their value.
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 0;
}

bool isScalarValueFor(int length, char32_t lowest, char32_t highest) {
    // Whether some value in [lowest, highest] is a scalar value that needs
    // exactly `length` bytes.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by length, so entry 0 is a filler and length must be 1 to 4.
    const char32_t from = std::max(lowest, least[length]);
    const char32_t to = std::min<char32_t>(highest, 0x10FFFF);
    if (from > to)
        return false;
    // The range is not empty here, so it holds a scalar value unless it lies wholly among the
    // surrogates. ED alone spans D000 to DFFF and passes; ED A0 spans D800 to D83F and does not.
    return from < 0xD800 || to > 0xDFFF;
}

// The expected reading of `bytes` from their start.
Utf8Sequence expectedReading(const std::vector<std::uint8_t>& bytes) {
    // Needs at least one byte. The empty result returned below stands for an ill-formed start and
    // has to compare equal to an Invalid reading of length 1.
    const int length = announcedLength(bytes[0]);
    if (length == 0)
        return {};
    // The shift leaves the payload bits of the lead: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    char32_t value = length == 1 ? bytes[0] : bytes[0] & (0x7F >> length);
    int present = 1;
    // Bytes after the announced length are not looked at, so what follows a character cannot
    // change its reading.
    for (; present < length && present < static_cast<int>(bytes.size()); ++present) {
        if ((bytes[present] & 0xC0) != 0x80)
            return {};
        value = (value << 6) | (bytes[present] & 0x3F);
    }
    // The bits of the missing bytes could be anything.
    const int missingBits = 6 * (length - present);
    // With nothing missing both bounds equal the value. E0 alone misses 12 bits and spans 0 to
    // FFF, part of which needs three bytes, so it is Incomplete; E0 80 spans 0 to 3F, too low for
    // three bytes, so it is ill-formed already.
    const char32_t lowest = value << missingBits;
    const char32_t highest = lowest | ((char32_t{1} << missingBits) - 1);
    if (!isScalarValueFor(length, lowest, highest))
        return {};
    if (present < length) {
        return {Kind::Incomplete, static_cast<std::size_t>(present), 0};
    }
    return {Kind::Character, static_cast<std::size_t>(length), value};
}

std::string hex(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    for (std::uint8_t b : bytes) {
        const char digits[] = "0123456789ABCDEF";
        out += digits[b >> 4];
        out += digits[b & 0xF];
        out += ' ';
    }
    return out;
}

void expectReadAsExpected(const std::vector<std::uint8_t>& bytes) {
    const Utf8Sequence got = readUtf8Sequence(bytes.data(), bytes.data() + bytes.size());
    const Utf8Sequence want = expectedReading(bytes);
    // A failed ASSERT leaves just this function; the loops that call it go on to the next string.
    ASSERT_EQ(got.kind, want.kind) << hex(bytes);
    ASSERT_EQ(got.length, want.length) << hex(bytes);
    if (want.kind == Kind::Character) {
        ASSERT_EQ(got.codePoint, want.codePoint) << hex(bytes);
    }
}

TEST(Utf8, ReadUtf8SequenceEveryStringOfOneOrTwoBytes) {
    for (int a = 0; a < 256; ++a) {
        expectReadAsExpected({std::uint8_t(a)});
        for (int b = 0; b < 256; ++b) {
            expectReadAsExpected({std::uint8_t(a), std::uint8_t(b)});
        }
    }
}

TEST(Utf8, ReadUtf8SequenceEveryThreeByteStringWithAMultiByteLead) {
    // Leads up to EF have their whole sequence here, while F0 to F7 are one byte short, so both
    // Character and Incomplete readings occur.
    for (int a = 0xE0; a <= 0xF7; ++a) {
        for (int b = 0; b < 256; ++b) {
            for (int c = 0; c < 256; ++c) {
                expectReadAsExpected({std::uint8_t(a), std::uint8_t(b), std::uint8_t(c)});
            }
        }
    }
}

TEST(Utf8, ReadUtf8SequenceFourByteLeadsWithEverySecondByte) {
    // These lie on both sides of the limits of a continuation byte, 7F and 80, BF and C0, with
    // some between them. Ten values in two places give 100 pairs instead of 65536.
    const std::uint8_t later[] = {0x00, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF};
    for (int a = 0xF0; a <= 0xFF; ++a) {
        for (int b = 0; b < 256; ++b) {
            for (std::uint8_t c : later) {
                for (std::uint8_t d : later) {
                    expectReadAsExpected({std::uint8_t(a), std::uint8_t(b), c, d});
                    // The fifth byte shows that a four-byte reading ends where it should when more
                    // text follows.
                    expectReadAsExpected({std::uint8_t(a), std::uint8_t(b), c, d, 0x41});
                }
            }
        }
    }
}

TEST(Utf8, ReadUtf8SequenceKnownIllFormedSequencesAreInvalidFromTheirFirstByte) {
    const std::vector<std::vector<std::uint8_t>> cases = {
        {0xC0, 0xAF},             // overlong slash
        {0xE0, 0x80, 0xAF},       // overlong slash
        {0xF0, 0x80, 0x80, 0xAF}, // overlong slash
        {0xED, 0xA0, 0x80},       // high surrogate
        {0xED, 0xBF, 0xBF},       // low surrogate
        {0xF4, 0x90, 0x80, 0x80}, // U+110000
        {0xF5, 0x80, 0x80, 0x80}, // beyond any plane
        {0x80},                   // stray continuation
        {0xD0, 0x41},             // lead without its continuation
        {0xFF},
    };
    // The outcome is written out here and not taken from expectedReading, so a mistake shared by
    // the reader and that model would still show. Length 1 holds even where several bytes are bad.
    for (const auto& bytes : cases) {
        const Utf8Sequence got = readUtf8Sequence(bytes.data(), bytes.data() + bytes.size());
        EXPECT_EQ(got.kind, Kind::Invalid) << std::hex << int(bytes[0]);
        EXPECT_EQ(got.length, 1u);
    }
}

TEST(Utf8, WriteUtf8EveryScalarValueReadsBackAsItself) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // Jumps over the surrogates, which are no scalar values and would not read back as
        // characters.
        if (c == 0xD800)
            c = 0xE000;
        char bytes[kMaxUtf8SequenceLength];
        const std::size_t length = writeUtf8(c, bytes);
        const auto* p = reinterpret_cast<const std::uint8_t*>(bytes);
        const Utf8Sequence read = readUtf8Sequence(p, p + length);
        ASSERT_EQ(read.kind, Kind::Character) << std::hex << std::uint32_t(c);
        ASSERT_EQ(read.length, length) << std::hex << std::uint32_t(c);
        ASSERT_EQ(read.codePoint, c);
    }
}

} // namespace
} // namespace sorviken
