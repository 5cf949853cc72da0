// sorviken-convert --layouts, run as a real process: the built-in pairs and
// one read from xkeyboard-config, converting as the core's walk does across
// the program's chunk borders; the list; and the command lines it refuses,
// with nothing converted.

#include "BuiltInLayouts.h"
#include "Filter.h"
#include "LayoutConversion.h"
#include "RunProgram.h"
#include "Utf8.h"
#include "XkbLayouts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace sorviken::testing {
namespace {

using ::testing::HasSubstr;

// Drives sorviken-convert with --layouts as a separate process, and compares what it prints with
// literals or with the result of the conversion code linked into the test. Many of the literal
// conversions go through expectConverted, which also requires status 0 and no errors; the sweeps
// over the basic plane and over the bytes compute their expectation with convertUtf8ByLayoutWalk
// and LayoutTables. Pairs that are not built in depend on xkeyboard-config, so the checks for them
// ask xkeyboardConfigInstalled first and are skipped, left out or given another expected message
// when it is missing.
bool xkeyboardConfigInstalled() {
    const char* root = std::getenv("XKB_CONFIG_ROOT");
    return std::filesystem::exists(std::filesystem::path(root ? root : "/usr/share/X11/xkb") /
                                   "rules" / "evdev");
}

std::string utf8(char32_t c) {
    char bytes[kMaxUtf8SequenceLength];
    // The result of writeUtf8 bounds the string, so no terminator is needed and U+0000 comes out
    // as one zero byte instead of an empty string.
    return std::string(bytes, writeUtf8(c, bytes));
}

// The first layout named is the one the text was typed on: with us,ua the keys ghbdsn give привіт.
// A mismatch does not stop the test, and the pair and input in its message tell which call failed.
void expectConverted(const std::string& layouts, const std::string& in, const std::string& out) {
    const Outcome outcome = runProgram({"--layouts", layouts}, in);
    EXPECT_EQ(outcome.exitStatus, 0) << layouts << " " << in;
    EXPECT_EQ(outcome.output, out) << layouts << " " << in;
    EXPECT_EQ(outcome.errors, "") << layouts << " " << in;
}

TEST(LayoutsThroughTheProgram, TheBuiltInPairsInBothOrders) {
    expectConverted("us,ua", "ghbdsn? Ckfdf Erhf]ys!\n", "привіт, Слава Україні!\n");
    expectConverted("ua,us", "руддщ цщкдв\n", "hello world\n");
    expectConverted("us,by", "ghsdbnfyyt\n", "прывітанне\n");
    expectConverted("by,us", "прывітанне\n", "ghsdbnfyyt\n");
    // The = form, and the designed pair still the default otherwise.
    EXPECT_EQ(runProgram({"--layouts=us,ua"}, "ghbdsn").output, "привіт");
    // The s key tells the pairs apart: it gives і under us,ua and ы under --eng-rus.
    EXPECT_EQ(runProgram({"--eng-rus"}, "ghbdsn").output, "привыт");
}

TEST(LayoutsThroughTheProgram, APairReadFromXkeyboardConfig) {
    if (!xkeyboardConfigInstalled()) {
        GTEST_SKIP() << "xkeyboard-config (Debian's xkb-data) is not installed";
    }
    expectConverted("us,de", "ywei Yimmer\n", "zwei Zimmer\n");
    expectConverted("de,us", "zes\n", "yes\n");
    expectConverted("us,il", "akuo\n", "שלום\n");
}

TEST(LayoutsThroughTheProgram, EveryCharacterOfTheBasicPlaneAsTheWalkConvertsIt) {
    // Some 190 KB, so the program's chunk borders fall inside characters.
    std::string text;
    for (char32_t c = 0; c < 0x10000; ++c) {
        // Surrogates have no UTF-8 form, so 2,048 of the 65,536 values are left out and 63,488
        // characters remain, of one to three bytes.
        if (c < 0xD800 || c > 0xDFFF) {
            text += utf8(c);
        }
    }
    // Dereferencing these results relies on both pairs being built in; fr,us is read from
    // xkeyboard-config and therefore added only when that is installed.
    std::vector<LayoutPair> pairs = {*builtInLayoutPair("us", "ua"),
                                     *builtInLayoutPair("by", "us")};
    if (xkeyboardConfigInstalled()) {
        pairs.push_back(*xkb::readLayoutPair("fr", "us").pair);
    }
    for (const LayoutPair& pair : pairs) {
        const Outcome outcome = runProgram({"--layouts", pair.spelling()}, text);
        EXPECT_EQ(outcome.exitStatus, 0);
        // Compared inside EXPECT_TRUE, so a mismatch prints the pair's spelling and not two texts
        // of some 190 KB.
        EXPECT_TRUE(outcome.output == convertUtf8ByLayoutWalk(pair, text)) << pair.spelling();
    }
    // A Cyrillic letter and № cut by the chunk border.
    const std::string before(cli::kChunkSize - 1, '1');
    // kChunkSize - 1 digits leave one byte of the chunk free: the first byte of р fills it and the
    // second opens the next chunk. The digits convert to themselves, so the same prefix stands in
    // the expected output.
    expectConverted("ua,us", before + "руддщ№", before + "hello#");
}

TEST(LayoutsThroughTheProgram, Windows1251BytesConvertAsThePairsTableSays) {
    std::string every;
    for (int byte = 0; byte < 256; ++byte) {
        every += static_cast<char>(byte);
    }
    for (const char* layouts : {"us,ua", "ua,us", "us,by"}) {
        const std::string spelling = layouts;
        // The fixed positions work because the names have two letters: "us,ua" splits into "us" at
        // 0 and "ua" from 3. A longer first name in this list would need another split.
        const LayoutTables tables(*builtInLayoutPair(spelling.substr(0, 2), spelling.substr(3)));
        std::string expected;
        // Taken as unsigned char because the value indexes the table: where plain char is signed,
        // byte 0xB3 would be -77 and point before its start.
        for (unsigned char c : every) {
            expected += static_cast<char>(tables.windows1251Bytes()[c]);
        }
        const Outcome outcome =
            runProgram({"--layouts", layouts, "--encoding", "windows-1251"}, every);
        EXPECT_EQ(outcome.exitStatus, 0);
        EXPECT_EQ(outcome.output, expected) << layouts;
    }
    // ghbdsn -> привіт, as Windows-1251 bytes.
    EXPECT_EQ(runProgram({"--layouts", "us,ua", "--encoding=cp1251"}, "ghbdsn").output,
              "\xEF\xF0\xE8\xE2\xB3\xF2");
}

TEST(LayoutsThroughTheProgram, AutoJudgesEachWordWithThePairsLanguages) {
    // Either order names the same pair; only what was mistyped converts,
    // by the pair's keys: S is і on the Ukrainian layout, O ў on the
    // Belarusian one, never the Russian letters of those keys.
    const struct {
        std::vector<std::string> arguments;
        // The case in Windows-1251 can be written as plain text because its input is ASCII, which
        // has the same bytes in both encodings; its expected output is spelled in bytes, with \xA2
        // for ў.
        std::string in;
        std::string out;
    } cases[] = {
        {{"--auto", "--layouts", "us,ua"}, "ghbdsn\n", "привіт\n"},
        {{"--layouts", "ua,us", "--auto"}, "ghbdsn\n", "привіт\n"},
        {{"--auto", "--layouts", "us,ua"},
         "I said ghbdsn? zr cghfdb&\nПривіт, як справи?\nGhbdsn? zr cghfdb&\n",
         "I said привіт, як справи?\nПривіт, як справи?\nПривіт, як справи?\n"},
        {{"--auto", "--layouts", "us,ua"},
         "Afqk yt pyfqltyj\nАшду тще ащгтв\n",
         "Файл не знайдено\nFile not found\n"},
        {{"--auto", "--layouts", "us,by"},
         "Lpzreq pf lfgfvjue\nУсё добра\n",
         "Дзякуй за дапамогу\nУсё добра\n"},
        {{"--auto", "--layouts", "by,us", "--encoding=windows-1251"},
         "Pf[fdfwm pvtys o afqkt?",
         "\xC7\xE0\xF5\xE0\xE2\xE0\xF6\xFC \xE7\xEC\xE5\xED\xFB \xA2 \xF4\xE0\xE9\xEB\xE5?"},
    };
    for (const auto& c : cases) {
        const std::string shown = ::testing::PrintToString(c.arguments) + " " + c.in;
        const Outcome outcome = runProgram(c.arguments, c.in);
        EXPECT_EQ(outcome.exitStatus, 0) << shown;
        EXPECT_EQ(outcome.output, c.out) << shown;
        EXPECT_EQ(outcome.errors, "") << shown;
    }
}

TEST(LayoutsThroughTheProgram, AloneItListsWhatItKnows) {
    const Outcome outcome = runProgram({"--layouts"});
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.errors, "");
    EXPECT_THAT(outcome.output, HasSubstr("  us,ua     English (US) and Ukrainian\n"));
    EXPECT_THAT(outcome.output, HasSubstr("  us,by     English (US) and Belarusian\n"));
    if (xkeyboardConfigInstalled()) {
        // The + applies to the space before it, so the width of the column is left open here,
        // while the built-in pairs above are matched with their exact spacing.
        EXPECT_THAT(outcome.output, ::testing::ContainsRegex("\n  de +German\n"));
        EXPECT_THAT(outcome.output, ::testing::ContainsRegex("\n  il +Hebrew\n"));
    }
    // Before another option, and abbreviated, it is the list too.
    EXPECT_EQ(runProgram({"--layouts", "--encoding=utf-8"}).output, outcome.output);
    EXPECT_EQ(runProgram({"--lay"}).output, outcome.output);
}

TEST(LayoutsThroughTheProgram, WhatCannotConvertIsRefusedAndNothingIsConverted) {
    const struct {
        std::vector<std::string> arguments;
        std::string message;
        // A case that leaves this out expects its own message whether or not xkeyboard-config is
        // installed.
        bool needsXkeyboardConfig = false;
    } cases[] = {
        {{"--layouts", "us,xx"},
         "sorviken-convert: --layouts us,xx: unknown layout 'xx': xkeyboard-config has no such "
         "layout; 'sorviken-convert --layouts' lists them\n",
         true},
        {{"--layouts", "us,ua(nonsense)"}, "unknown layout 'ua(nonsense)'", true},
        {{"--layouts", "ru,ua"}, "neither ru nor ua has Latin letters", true},
        {{"--layouts", "us,us"}, "give the same characters on every key", true},
        {{"--layouts", "ua"}, "'ua' is not a pair of layouts: name two, the one typed on first"},
        {{"--layouts", "us,ua,by"}, "'us,ua,by' is not a pair of layouts"},
        {{"--layouts", "us;ua"}, "'us;ua' is not a pair of layouts"},
        {{"--layouts", "us,", "-"}, "'' is not a layout name"},
        {{"--layouts", "us,de", "--auto"},
         "sorviken-convert: --auto has no language model for the layouts us,de: it judges words "
         "for us with ua or by",
         true},
        {{"--auto", "--layouts", "ru,us"},
         "--auto has no language model for the layouts ru,us",
         true},
        {{"--auto", "--layouts", "ua,by"}, "neither ua nor by has Latin letters", true},
        {{"--layouts", "us,ua", "--eng-rus"}, "--layouts us,ua gives the direction itself"},
        {{"--layouts", "us,ua", "--layouts", "us,by"},
         "only one pair of layouts can be given, but got us,ua and us,by"},
        {{"--layouts", "--full"}, "--layouts alone lists the layouts and takes nothing more"},
        {{"--layouts", "--", "notes.txt"}, "--layouts alone lists the layouts"},
        {{"--before-caret", "--layouts", "us,ua"}, "--before-caret converts by the designed pair"},
    };
    for (const auto& c : cases) {
        const std::string shown = ::testing::PrintToString(c.arguments);
        // Without xkeyboard-config, a pair that is not built in is refused
        // for that reason.
        const std::string message = c.needsXkeyboardConfig && !xkeyboardConfigInstalled()
                                        ? "xkeyboard-config (Debian's xkb-data) is not installed"
                                        : c.message;
        // The input is text that us,ua would convert, so the empty output shows that the refusal
        // came first.
        const Outcome outcome = runProgram(c.arguments, "ghbdsn\n");
        EXPECT_EQ(outcome.exitStatus, 2) << shown;
        EXPECT_EQ(outcome.output, "") << shown;
        EXPECT_THAT(outcome.errors, HasSubstr(message)) << shown;
    }
}

} // namespace
} // namespace sorviken::testing
