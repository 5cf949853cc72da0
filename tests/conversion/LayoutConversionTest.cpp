// The layout pairs: the built-in ones key by key as the layouts are
// printed, and the fast path held to the walk on every character, in chunks
// cut anywhere, for the built-in pairs and for a pair made to reach each of
// the fast path's edges.

#include "LayoutConversion.h"
#include "BuiltInLayouts.h"
#include "LayoutPairCheck.h"
#include "LayoutWalk.h"
#include "Utf8.h"
#include "Windows1251.h"

#include <gtest/gtest.h>

#include <string>

namespace sorviken {
namespace {

std::string utf8(char32_t c) {
    char bytes[kMaxUtf8SequenceLength];
    return std::string(bytes, writeUtf8(c, bytes));
}

std::u32string decoded(std::string_view text) {
    std::u32string out;
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const Utf8Sequence sequence = readUtf8Sequence(p, end);
        out += sequence.codePoint;
        p += sequence.length;
    }
    return out;
}

LayoutPair builtIn(std::string_view typedOn, std::string_view meant) {
    const auto pair = builtInLayoutPair(typedOn, meant);
    EXPECT_TRUE(pair) << typedOn << "," << meant;
    return pair.value_or(LayoutPair{});
}

// Each row of the keyboard, alone and with Shift, as the US layout prints
// it and as the other layout does: every key of the typing block.
struct PrintedRows {
    const char* layout;
    std::vector<std::pair<std::string, std::string>> rows; // US row, the other layout's row
};

const std::vector<PrintedRows>& printedRows() {
    static const std::vector<PrintedRows> rows = {
        {"ua",
         {
             {"`1234567890-=", "'1234567890-="},
             {"~!@#$%^&*()_+", "ʼ!\"№;%:?*()_+"},
             {"qwertyuiop[]\\", "йцукенгшщзхїґ"},
             {"QWERTYUIOP{}|", "ЙЦУКЕНГШЩЗХЇҐ"},
             {"asdfghjkl;'", "фівапролджє"},
             {"ASDFGHJKL:\"", "ФІВАПРОЛДЖЄ"},
             {"zxcvbnm,./", "ячсмитьбю."},
             {"ZXCVBNM<>?", "ЯЧСМИТЬБЮ,"},
         }},
        {"by",
         {
             {"`1234567890-=", "ё1234567890-="},
             {"~!@#$%^&*()_+", "Ё!\"№;%:?*()_+"},
             {"qwertyuiop[]\\", "йцукенгшўзх'\\"},
             {"QWERTYUIOP{}|", "ЙЦУКЕНГШЎЗХ'/"},
             {"asdfghjkl;'", "фывапролджэ"},
             {"ASDFGHJKL:\"", "ФЫВАПРОЛДЖЭ"},
             {"zxcvbnm,./", "ячсмітьбю."},
             {"ZXCVBNM<>?", "ЯЧСМІТЬБЮ,"},
         }},
    };
    return rows;
}

TEST(BuiltInLayoutPairs, EveryKeyAtBothLevelsAsTheLayoutsArePrinted) {
    for (const PrintedRows& layout : printedRows()) {
        const LayoutTables forward(builtIn("us", layout.layout));
        const LayoutTables backward(builtIn(layout.layout, "us"));
        for (const auto& [us, other] : layout.rows) {
            EXPECT_EQ(convertUtf8ByLayout(forward, us), other) << "us," << layout.layout;
            // Back again, but for the one key whose two levels give the
            // same apostrophe on by: the first level wins.
            std::string back = us;
            if (std::string_view(layout.layout) == "by" && us.find('}') != std::string::npos) {
                back[us.find('}')] = ']';
            }
            EXPECT_EQ(convertUtf8ByLayout(backward, other), back) << layout.layout << ",us";
        }
    }
}

TEST(BuiltInLayoutPairs, WordsWhereTheRussianTableGoesWrong) {
    const struct {
        const char* typedOn;
        const char* meant;
        const char* in;
        const char* out;
    } cases[] = {
        {"us", "ua", "ghbdsn", "привіт"},
        {"us", "ua", "Ukj,fkmyf rhf]yf", "Глобальна країна"},
        {"us", "ua", "v`zcj", "м'ясо"},
        {"us", "ua", "\\fyjr", "ґанок"},
        {"us", "ua", "'lyscnm tythusz", "єдність енергія"},
        {"ua", "us", "руддщ цщкдв", "hello world"},
        {"us", "by", "ghsdbnfyyt", "прывітанне"},
        {"us", "by", "Ckfdf", "Слава"},
        {"us", "by", "ndf]", "тва'"},
        {"us", "by", "lfhjuf", "дарога"},
        {"by", "us", "прывітанне", "ghsdbnfyyt"},
    };
    for (const auto& c : cases) {
        const LayoutTables tables(builtIn(c.typedOn, c.meant));
        EXPECT_EQ(convertUtf8ByLayout(tables, c.in), c.out) << c.typedOn << "," << c.meant;
    }
}

// A pair made to reach each edge of the fast path: an ASCII character that
// becomes three bytes, one that becomes four, a two-byte one that becomes
// three, and three- and four-byte ones that become ASCII; a character on
// two keys, and a key with nothing on the layout meant.
LayoutPair edgePair(bool withFourByteOutput) {
    LayoutPair pair{{"a", ""}, {"b", ""}, {}};
    pair.keys = {
        {{U'#', U'q'}, {U'№', U'й'}}, {{U'ж', U'€'}, {U'€', U'x'}}, {{U'😀', U'w'}, {U'y', U'ц'}},
        {{U'q', U'z'}, {U'Q', 0}},    {{U'z', U'Z'}, {U'я', U'Я'}},
    };
    if (withFourByteOutput) {
        pair.keys.push_back({{U'e', U'E'}, {U'😀', U'Ж'}});
    }
    return pair;
}

TEST(LayoutWalk, TheFirstKeyWinsAndAKeyWithoutACharacterIsNoMatch) {
    const LayoutPair pair = edgePair(false);
    EXPECT_EQ(convertByLayoutWalk(pair.keys, U'q'), U'й'); // level 2 of the first key
    EXPECT_EQ(convertByLayoutWalk(pair.keys, U'z'), U'я'); // not the empty level 2 before
    EXPECT_EQ(convertByLayoutWalk(pair.keys, U'ß'), U'ß');
    EXPECT_EQ(convertByLayoutWalk(pair.keys, 0), 0u);
}

std::vector<LayoutPair> pairsToCheck() {
    std::vector<LayoutPair> pairs = {edgePair(false), edgePair(true)};
    for (const LayoutPair& pair : builtInLayoutPairs()) {
        pairs.push_back(pair);
        pairs.push_back(pair.reversed());
    }
    return pairs;
}

TEST(LayoutConversion, EveryCharacterAsTheWalkConvertsIt) {
    std::string text;
    for (char32_t c = 0; c < 0x11000; ++c) {
        if (c < 0xD800 || c > 0xDFFF) {
            text += utf8(c);
        }
    }
    text += utf8(U'😀') + "#ж€q";
    for (const LayoutPair& pair : pairsToCheck()) {
        const LayoutTables tables(pair);
        const std::string expected = convertUtf8ByLayoutWalk(pair, text);
        EXPECT_TRUE(convertUtf8ByLayout(tables, text) == expected) << pair.spelling();
        // The walk itself, code point by code point.
        EXPECT_EQ(decoded(expected).size(), decoded(text).size());
    }
}

TEST(LayoutConversion, ChunksCutAnywhereConvertAsTheWholeText) {
    const std::string illFormed = "\xC0\xAF \xE0\x80\xAF \xED\xA0\x80 \xF4\x90\x80\x80 \x80\xBF "
                                  "\xC1 \xF5 \xFF \xD0 \xE2\x84 \xF0\x9F\x98";
    std::string text;
    for (int i = 0; i < 4; ++i) {
        text += "ghbdsn #q ж€ " + utf8(U'😀') + " руддщ eE zZ №" + illFormed + "\n";
    }
    for (const LayoutPair& pair : pairsToCheck()) {
        const LayoutTables tables(pair);
        const std::string expected = convertUtf8ByLayoutWalk(pair, text);
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            for (std::size_t second : {cut, cut + 1, cut + 2, cut + 3, cut + 17, cut + 40}) {
                second = std::min(second, text.size());
                LayoutUtf8Converter converter(tables);
                std::string out;
                converter.convert(std::string_view(text).substr(0, cut), out);
                converter.convert(std::string_view(text).substr(cut, second - cut), out);
                converter.convert(std::string_view(text).substr(second), out);
                converter.finish(out);
                ASSERT_EQ(out, expected) << pair.spelling() << " cut at " << cut << ", " << second;
            }
        }
    }
}

TEST(LayoutConversion, CutShortAtTheEndTheBytesStayAsTheyCame) {
    const LayoutTables tables(builtIn("ua", "us"));
    EXPECT_EQ(convertUtf8ByLayout(tables, "руддщ\xD1"), "hello\xD1");
    EXPECT_EQ(convertUtf8ByLayout(tables, "№\xE2\x84"), "#\xE2\x84");
}

TEST(LayoutConversion, Windows1251BytesAsTheWalkConvertsTheirCharacters) {
    const LayoutTables ukrainian(builtIn("us", "ua"));
    const auto& bytes = ukrainian.windows1251Bytes();
    EXPECT_EQ(bytes['s'], 0xB3); // і
    EXPECT_EQ(bytes[']'], 0xBF); // ї
    EXPECT_EQ(bytes['#'], 0xB9); // №
    EXPECT_EQ(bytes['7'], '7');
    EXPECT_EQ(bytes[0xE9], 0xE9); // й stays: it is not typed on us
    EXPECT_EQ(bytes['~'], '~');   // ʼ, Shift+` on ua, has no byte
    for (const LayoutPair& pair : builtInLayoutPairs()) {
        for (const LayoutPair& way : {pair, pair.reversed()}) {
            const LayoutTables tables(way);
            const auto& table = tables.windows1251Bytes();
            for (unsigned byte = 0; byte < 256; ++byte) {
                const auto c = fromWindows1251(static_cast<std::uint8_t>(byte));
                const auto converted =
                    c ? toWindows1251(convertByLayoutWalk(way.keys, *c)) : std::nullopt;
                EXPECT_EQ(table[byte], converted.value_or(byte)) << way.spelling() << " " << byte;
            }
        }
    }
}

TEST(LayoutPairCheck, APairThatCannotConvertIsToldWhy) {
    const struct {
        LayoutPair pair;
        const char* problem; // a part of the message, or "" for none
    } cases[] = {
        {{{"us", ""}, {"ua", ""}, {{{U'q', U'Q'}, {U'й', U'Й'}}}}, ""},
        {{{"us", ""}, {"de", ""}, {{{U'y', U'Y'}, {U'z', U'Z'}}}}, ""},
        {{{"us", ""}, {"ua", ""}, {}}, "no key gives a character on both us and ua"},
        {{{"us", ""}, {"x", ""}, {{{U'q', U'Q'}, {0, 0}}}}, "no key gives a character"},
        {{{"ru", ""}, {"ua", ""}, {{{U'ы', U'Ы'}, {U'і', U'І'}}}}, "neither ru nor ua has Latin"},
        {{{"us", ""}, {"us", ""}, {{{U'q', U'Q'}, {U'q', U'Q'}}}}, "give the same characters"},
    };
    for (const auto& c : cases) {
        const std::string problem = layoutPairProblem(c.pair);
        if (std::string_view(c.problem).empty()) {
            EXPECT_EQ(problem, "") << c.pair.spelling();
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        }
    }
}

} // namespace
} // namespace sorviken
