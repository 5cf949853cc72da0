// The classes of a line's bytes found many at a time, against the same
// found byte by byte from the class table, at every place of a vector.

#include "ByteClassMasks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace sorviken::detection {
namespace {

std::string differenceOf(const ByteClassMasks& got, const ByteClassMasks& expected) {
    if (got.size() != expected.size()) {
        return "blocks " + std::to_string(got.size()) + " != " + std::to_string(expected.size());
    }
    for (std::size_t b = 0; b < got.size(); ++b) {
        const ByteClassBlock& g = got[b];
        const ByteClassBlock& e = expected[b];
        const auto field = [&](const char* name, std::uint64_t x, std::uint64_t y) {
            return x == y ? std::string()
                          : std::string(name) + " of block " + std::to_string(b) + ": " +
                                std::to_string(x) + " != " + std::to_string(y) + "; ";
        };
        const std::string d = field("space", g.space, e.space) + field("word", g.word, e.word) +
                              field("latin", g.latin, e.latin) +
                              field("russianSecond", g.russianSecond, e.russianSecond);
        if (!d.empty()) {
            return d;
        }
    }
    return {};
}

// Each vector way this processor has, and the one chosen, against the
// classes found byte by byte.
void expectClassifiedAlike(const std::string& line) {
    ByteClassMasks reference;
    classifyBytesOneByOne(line, reference);
    ByteClassMasks fast;
    for (const ByteClassifier& classifier : vectorByteClassifiers()) {
        classifier.classify(line, fast);
        EXPECT_EQ(differenceOf(fast, reference), "")
            << classifier.name << ", line of " << line.size() << " bytes";
    }
    classifyBytes(line, fast);
    EXPECT_EQ(differenceOf(fast, reference), "") << "line of " << line.size() << " bytes";
}

TEST(ByteClassMasks, MarkWordCharactersSpacesAndRussianLetters) {
    // а is D0 B0, я D1 8F, ё D1 91, і D1 96 (no word character), « C2 AB.
    const std::string line = "a,\tа\xD1\x8F 1\xD1\x96«\xD1\x91";
    ByteClassMasks masks;
    classifyBytesOneByOne(line, masks);
    ASSERT_EQ(masks.size(), 2u);
    const std::uint64_t past = ~std::uint64_t{0} << line.size();
    EXPECT_EQ(masks[0].space, 0b10000100 | past);
    EXPECT_EQ(masks[0].word, 0b110000001111011u);
    EXPECT_EQ(masks[0].latin, 0b1u);
    EXPECT_EQ(masks[0].russianSecond, 0b100000001010000u);
    // Past the end: white space and no word, so that every search stops.
    EXPECT_EQ(masks[1].space, ~std::uint64_t{0});
    EXPECT_EQ(masks[1].word, 0u);
    expectClassifiedAlike(line);
}

TEST(ByteClassMasks, EveryPairOfBytesAtEveryPlaceOfAVector) {
    // Each byte with each byte after it, three bytes apart, so that the
    // pairs stand at every place of a vector, across the edges of 16, 32
    // and 64 bytes among them; and each byte last, cut by the line's end.
    for (unsigned lead = 0; lead < 0x100; ++lead) {
        for (std::size_t shift = 0; shift < 3; ++shift) {
            std::string line(shift, 'a');
            for (unsigned second = 0; second < 0x100; ++second) {
                line += static_cast<char>(lead);
                line += static_cast<char>(second);
                line += 'a';
            }
            expectClassifiedAlike(line);
        }
        for (std::size_t at : {0, 15, 31, 63, 64, 127}) {
            expectClassifiedAlike(std::string(at, 'a') + static_cast<char>(lead));
        }
        if (HasFailure()) {
            FAIL() << "lead byte " << std::hex << lead;
        }
    }
}

TEST(ByteClassMasks, RandomLinesOfEveryLength) {
    // Bytes of every class and broken UTF-8, in lines from empty to several
    // blocks long, so that each length modulo 16 and 64 is met.
    const std::string pieces[] = {
        "a",    "Z",    ",",    "[",    "~",    " ",      "\t",     "\n",   "0",    "-",
        "\xD0", "\xD1", "\x81", "\x90", "\xBF", "\x80",   "\x91",   "\xFF", "д",    "Ё",
        "ё",    "я",    "і",    "«",    "\x7F", "\u00A0", "\u2003", "\r",   "\x0B", "`"};
    std::mt19937 random(64);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
    for (std::size_t length = 0; length < 300; ++length) {
        for (int round = 0; round < 20; ++round) {
            std::string line;
            while (line.size() < length) {
                line += pieces[piece(random)];
            }
            line.resize(length);
            expectClassifiedAlike(line);
        }
    }
}

TEST(ByteClassMasks, SearchesAndCountsAcrossBlocks) {
    // A word across the first two blocks, white space to the third, and a
    // Russian word cut by the edge of the third.
    std::string line(60, ' ');
    line += "abcdefgh";
    line += std::string(60, ' ');
    line += "ббббб";
    ByteClassMasks masks;
    classifyBytes(line, masks);
    EXPECT_EQ(firstNonSpace(masks, 0, line.size()), 60u);
    EXPECT_EQ(firstNonWord(masks, 60), 68u);
    EXPECT_TRUE(isSpaceByte(masks, 68));
    EXPECT_EQ(firstNonSpace(masks, 68, line.size()), 128u);
    EXPECT_EQ(firstNonWord(masks, 128), line.size());
    EXPECT_EQ(firstNonSpace(masks, line.size(), line.size()), line.size());
    EXPECT_EQ(countIn<&ByteClassBlock::latin>(masks, 60, 68), 8u);
    EXPECT_EQ(countIn<&ByteClassBlock::latin>(masks, 63, 65), 2u);
    EXPECT_EQ(countIn<&ByteClassBlock::russianSecond>(masks, 128, line.size()), 5u);
    EXPECT_EQ(countIn<&ByteClassBlock::russianSecond>(masks, 0, line.size()), 5u);
    EXPECT_EQ(countIn<&ByteClassBlock::russianSecond>(masks, 129, 130), 1u);
    EXPECT_EQ(countIn<&ByteClassBlock::russianSecond>(masks, 128, 129), 0u);

    const std::string spaces(128, ' ');
    classifyBytes(spaces, masks);
    EXPECT_EQ(firstNonSpace(masks, 0, spaces.size()), spaces.size());
    EXPECT_EQ(firstNonWord(masks, 0), 0u);
}

} // namespace
} // namespace sorviken::detection
