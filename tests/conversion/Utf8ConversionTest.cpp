// UTF-8 conversion: the streaming converter, with its byte-wise fast path,
// held to the plain definition for every character it can meet, for
// ill-formed input and for every way of cutting a text into chunks.

#include "Utf8Conversion.h"
#include "UnicodeConversion.h"
#include "Utf8.h"
#include "conversion/EveryImplementation.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace sorviken {
namespace {

std::string utf8(char32_t c) {
    char bytes[kMaxUtf8SequenceLength];
    return std::string(bytes, writeUtf8(c, bytes));
}

// Converts `text` in chunks of the given sizes, the last one repeated.
std::string convertedInChunks(Direction d, const Implementation& implementation,
                              std::string_view text, std::vector<std::size_t> sizes) {
    Utf8Converter converter(d, implementation);
    std::string out;
    std::size_t i = 0;
    while (!text.empty()) {
        const std::size_t size = std::min(sizes[std::min(i++, sizes.size() - 1)], text.size());
        converter.convert(text.substr(0, size), out);
        text.remove_prefix(size);
    }
    converter.finish(out);
    return out;
}

class Utf8Conversion : public EveryWay {};
SORVIKEN_EVERY_WAY(Utf8Conversion);

TEST_P(Utf8Conversion, EachCharacterOfTheBasicPlaneConvertsAsTheWalkSays) {
    const Direction d = direction();
    const Implementation& path = implementation();
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        ASSERT_EQ(convertUtf8(d, utf8(c), path), utf8(convertCodePointByWalk(d, c)))
            << std::hex << std::uint32_t(c);
    }
}

TEST_P(Utf8Conversion, TheWholeBasicPlaneInOneTextConvertsAsTheWalkSays) {
    // Long runs of one- and two-byte characters go through the byte-wise
    // loop, with characters on every offset of its blocks.
    const Direction d = direction();
    const Implementation& path = implementation();
    std::string text;
    std::string expected;
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        text += utf8(c);
        expected += utf8(convertCodePointByWalk(d, c));
        if (c % 7 == 0) {
            text += utf8(c % 3 == 0 ? 0x0444 : 'q'); // ф or q between, to shift the offsets
            expected += utf8(convertCodePointByWalk(d, c % 3 == 0 ? 0x0444 : 'q'));
        }
    }
    EXPECT_EQ(convertUtf8(d, text, path), expected);
    EXPECT_EQ(convertUtf8ByWalk(d, text), expected);
}

TEST_P(Utf8Conversion, CharactersBeyondTheBasicPlanePassUnchanged) {
    const Direction d = direction();
    const Implementation& path = implementation();
    const std::string q = convertUtf8ByWalk(d, "q");
    std::string text;
    std::string expected;
    for (char32_t c = 0x10000; c <= 0x10FFFF; c += 0xFFF) {
        text += utf8(c) + "q";
        expected += utf8(c) + q;
    }
    text += utf8(0x10FFFF);
    expected += utf8(0x10FFFF);
    EXPECT_EQ(convertUtf8(d, text, path), expected);
    EXPECT_EQ(convertUtf8ByWalk(d, text), expected);
}

TEST_P(Utf8Conversion, IllFormedBytesPassUnchangedAndTheirNeighboursConvert) {
    const Direction d = direction();
    const Implementation& path = implementation();
    const std::string q = convertUtf8ByWalk(d, "q");
    const char* illFormed[] = {
        "\xC0\xAF",         // overlong
        "\xE0\x80\xAF",     // overlong
        "\xF0\x80\x80\xAF", // overlong
        "\xED\xA0\x80",     // encoded high surrogate
        "\xED\xBF\xBF",     // encoded low surrogate
        "\xF4\x90\x80\x80", // above U+10FFFF
        "\x80",             // stray continuation
        "\xBF\xBF",         // stray continuations
        "\xD0",             // lead byte cut short by the next character
        "\xE2\x84",         // three-byte sequence cut short
        "\xF0\x9F\x98",     // four-byte sequence cut short
        "\xC0",
        "\xC1",
        "\xF5",
        "\xF8",
        "\xFE",
        "\xFF",
    };
    for (const char* bytes : illFormed) {
        const std::string text = std::string("q") + bytes + "q" + bytes;
        const std::string want = q + bytes + q + bytes;
        EXPECT_EQ(convertUtf8(d, text, path), want) << text;
        EXPECT_EQ(convertUtf8ByWalk(d, text), want) << text;
    }
}

TEST_P(Utf8Conversion, EverySplitIntoTwoChunksConvertsAsTheWholeText) {
    const Direction d = direction();
    const Implementation& path = implementation();
    // Every kind of sequence, placed on every offset of the fast blocks by
    // the growing prefix.
    const std::string sample = "Ghbdtn, руддщ! № #5 ~Ёё` \"Э\" " + utf8(0x1F600) + " ß漢\r\n" +
                               "\xE2\x84" + "q\xD0\xC0\xAF\xED\xA0\x80\x80" + "Ж;\rend";
    for (std::size_t shift = 0; shift < 20; ++shift) {
        const std::string text = std::string(shift, 'x') + sample + sample;
        const std::string whole = convertUtf8ByWalk(d, text);
        ASSERT_EQ(convertUtf8(d, text, path), whole);
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            ASSERT_EQ(convertedInChunks(d, path, text, {cut, text.size()}), whole)
                << "shift " << shift << " cut " << cut;
        }
    }
}

TEST_P(Utf8Conversion, ChunksOfEverySmallSizeConvertAsTheWholeText) {
    const Direction d = direction();
    const Implementation& path = implementation();
    const std::string text = "руддщ, ghbdtn\n" +
                             std::string("\xF0\x9F\x98\x80\xE2\x84\x96\xD1\x91") + "\xF0\x9F" +
                             "end\xE2\x84";
    const std::string whole = convertUtf8ByWalk(d, text);
    for (std::size_t size = 1; size <= 8; ++size) {
        EXPECT_EQ(convertedInChunks(d, path, text, {size}), whole) << "size " << size;
    }
    // Empty chunks change nothing, also while a sequence is held.
    EXPECT_EQ(convertedInChunks(d, path, text, {1, 0, 1, 0, 0, 2, 0, 3}),
              convertedInChunks(d, path, text, {1}));
}

// Fragments of every kind, glued at random, so that pairs, long sequences
// and ill-formed bytes meet the borders of the fast blocks and of the chunks
// in every combination.
std::string randomText(std::mt19937& random, int pieces) {
    static const std::vector<std::string> fragments = {
        "q",
        "G",
        " ",
        ",",
        ".",
        "\n",
        "\r\n",
        "7",
        "#",
        "@",
        "\"",
        "~",
        "`",
        utf8(U'п'),
        utf8(U'Ж'),
        utf8(U'ё'),
        utf8(U'Ё'),
        utf8(U'№'),
        utf8(U'і'),
        utf8(U'ß'),
        utf8(U'\u00A0'),
        utf8(U'«'),
        utf8(U'—'),
        utf8(U'€'),
        utf8(U'漢'),
        utf8(0x1F600),
        "\x80",
        "\xBF",
        "\xC0",
        "\xC1",
        "\xC2",
        "\xD0",
        "\xD1",
        "\xDF",
        "\xE0",
        "\xE2",
        "\xE2\x84",
        "\xE2\x84\x95",
        "\xED\xA0\x80",
        "\xEF\xBF\xBF",
        "\xF0",
        "\xF4\x8F\xBF\xBF",
        "\xF4\x90",
        "\xF5",
        "\xFF",
    };
    std::uniform_int_distribution<std::size_t> pick(0, fragments.size() - 1);
    std::string text;
    for (int i = 0; i < pieces; ++i)
        text += fragments[pick(random)];
    return text;
}

TEST_P(Utf8Conversion, RandomTextInRandomChunksConvertsAsTheWalkSays) {
    const Direction d = direction();
    const Implementation& path = implementation();
    std::mt19937 random(20240229);
    for (int round = 0; round < 300; ++round) {
        const std::string text =
            randomText(random, std::uniform_int_distribution<int>(0, 600)(random));
        // Small chunks, and chunks of several vector blocks.
        const std::size_t largest = round % 2 ? 70 : 700;
        std::vector<std::size_t> sizes;
        for (int i = 0; i < 40; ++i) {
            sizes.push_back(std::uniform_int_distribution<std::size_t>(1, largest)(random));
        }
        ASSERT_EQ(convertedInChunks(d, path, text, sizes), convertUtf8ByWalk(d, text))
            << "round " << round;
    }
}

TEST_P(Utf8Conversion, LongRunsOfOneKindOfFragmentConvertAsTheWalkSays) {
    // Runs of Cyrillic, Latin, or one kind of character the fast paths
    // treat apart, each broken now and then by another fragment.
    const Direction d = direction();
    const Implementation& path = implementation();
    std::mt19937 random(1251);
    const std::string runs[] = {"ghbdtn ", "руддщ ", "#", "№", "漢", "\xFF", "Ёё", "«»"};
    for (const std::string& run : runs) {
        std::string text;
        for (int i = 0; i < 300; ++i) {
            text += run;
            if (i % 37 == 0)
                text += randomText(random, 1);
        }
        ASSERT_EQ(convertUtf8(d, text, path), convertUtf8ByWalk(d, text)) << run;
    }
}

TEST_P(Utf8Conversion, EachKindOfCharacterAtEveryPlaceOfTheFirstBlocksConvertsAsTheWalkSays) {
    // The vector paths read 32 or 64 bytes at a time and look a byte or two
    // beyond; a character may end a block, straddle two or sit right before
    // the end of the text.
    const Direction d = direction();
    const Implementation& path = implementation();
    const std::string fillers[] = {std::string(200, 'f'), "ghbdtn руддщ ", "руддщ"};
    const std::string fragments[] = {
        "ф", "№", "#", "Ё", "\xD0", "\xD1 ", "\xE2\x84", "\xE2\x84\x97", "漢", "\xFF", "a", "«"};
    for (const std::string& unit : fillers) {
        std::string filler;
        while (filler.size() < 200)
            filler += unit;
        for (const std::string& fragment : fragments) {
            for (std::size_t at = 0; at <= 140; ++at) {
                for (std::size_t tail : {0, 1, 2, 3, 40, 60}) {
                    const std::string text =
                        filler.substr(0, at) + fragment + filler.substr(0, tail);
                    ASSERT_EQ(convertUtf8(d, text, path), convertUtf8ByWalk(d, text))
                        << "at " << at << ", tail " << tail;
                }
            }
        }
    }
}

TEST_P(Utf8Conversion, EveryByteValueAndACutSequenceAtTheEndConvertAsTheWalkSays) {
    // Without a direction, that is a copy of every byte.
    const Direction d = direction();
    std::string every;
    for (int byte = 0; byte < 256; ++byte)
        every += static_cast<char>(byte);
    every += "ghbdtn руддщ \xE2\x84";
    EXPECT_EQ(convertUtf8(d, every, implementation()), convertUtf8ByWalk(d, every));
    EXPECT_EQ(convertedInChunks(d, implementation(), every, {1}), convertUtf8ByWalk(d, every));
}

struct TextCase {
    Direction direction;
    const char* in;
    const char* out;
};

TEST_P(Utf8Conversion, WordsTypedOnTheWrongLayout) {
    const TextCase cases[] = {
        {Direction::EngRus, "ghbdtn", "привет"},
        {Direction::RusEng, "руддщ", "hello"},
        {Direction::EngRus, "Ghbdtn", "Привет"},
        {Direction::Full, "ghbdtn, руддщ", "приветб hello"},
        {Direction::EngRus, "#1", "№1"},     // one byte becomes three
        {Direction::RusEng, "№1", "#1"},     // and three become one
        {Direction::RusEng, "Ёжик", "~;br"}, // Ё has its own row; Ж folds to ж
        {Direction::EngRus, "ß and 漢 stay", "ß фтв 漢 ыефн"},
        {Direction::None, "Ghbdtn", "Ghbdtn"},
    };
    for (const auto& c : cases) {
        if (c.direction == direction()) {
            EXPECT_EQ(convertUtf8(c.direction, c.in, implementation()), c.out) << c.in;
        }
    }
}

std::size_t characterCount(std::string_view line) {
    std::size_t count = 0;
    const auto* p = reinterpret_cast<const std::uint8_t*>(line.data());
    const auto* end = p + line.size();
    while (p < end) {
        p += readUtf8Sequence(p, end).length;
        ++count;
    }
    return count;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == '\n') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

TEST_P(Utf8Conversion, LinesKeepTheirNumberAndTheirLengthInCharacters) {
    const Direction d = direction();
    const Implementation& path = implementation();
    const std::string text = "Ghbdtn, vbh!\r\n\n#№ \xFF\xE2\x84 ~Ё\n" + std::string(5000, 'q') +
                             std::string("руддщ") + "\rlast line without an end";
    const auto before = lines(text);
    const auto after = lines(convertUtf8(d, text, path));
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(characterCount(after[i]), characterCount(before[i])) << "line " << i;
    }
}

TEST_P(Utf8Conversion, TheOutputCapacityHoldsTheLargestGrowth) {
    // Where # becomes the three bytes of №, every one of them does, after a
    // held sequence; run under the address sanitizer this shows the bound is
    // enough.
    const Direction d = direction();
    Utf8Converter converter(d, implementation());
    char held[Utf8Converter::outputCapacity(2)];
    const bool holds = d != Direction::None;
    EXPECT_EQ(converter.convert("\xF0\x9F", held), holds ? 0u : 2u);
    const std::string hashes(1000, '#');
    std::vector<char> out(Utf8Converter::outputCapacity(hashes.size()));
    const std::size_t written = converter.convert(hashes, out.data());
    EXPECT_EQ(std::string(out.data(), written),
              (holds ? "\xF0\x9F" : "") + convertUtf8ByWalk(d, hashes));
}

TEST_P(Utf8Conversion, ASequenceCutByTheEndOfAChunkIsHeldBackWhateverCameBefore) {
    // With no direction nothing is held: every byte is copied at once.
    const Direction d = direction();
    const Implementation& path = implementation();
    for (const std::string cut : {"\xD1", "\xE2\x84", "\xE2\x80", "\xF0\x9F\x98", "\xF4"}) {
        for (std::size_t before : {0, 1, 15, 16, 17, 63, 64, 65, 200}) {
            const std::string whole = std::string(before, 'q') + cut;
            Utf8Converter converter(d, path);
            std::string out;
            converter.convert(whole, out);
            const std::string held = d == Direction::None ? "" : cut;
            EXPECT_EQ(out + held, convertUtf8ByWalk(d, whole)) << before;
            converter.finish(out);
            EXPECT_EQ(out, convertUtf8ByWalk(d, whole)) << before;
        }
    }
}

TEST_P(Utf8Conversion, FinishWritesAHeldSequenceUnchangedAndStartsAfresh) {
    Utf8Converter converter(direction(), implementation());
    std::string out;
    converter.convert("\xD1", out); // first byte of р
    EXPECT_EQ(out, direction() == Direction::None ? "\xD1" : "");
    converter.finish(out);
    EXPECT_EQ(out, "\xD1");
    converter.convert("\x80", out); // no longer joins the held byte
    converter.finish(out);
    EXPECT_EQ(out, "\xD1\x80");
}

} // namespace
} // namespace sorviken
