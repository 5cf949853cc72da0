// sorviken-convert on input that is not UTF-8 but reads as Windows-1251
// Cyrillic, without --encoding: the text goes through as it was, the
// status as it would be, and one line on standard error says which option
// reads it. Nothing is said for UTF-8, for other bytes, or with the option.

#include "RunProgram.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace sorviken::testing {
namespace {

using ::testing::HasSubstr;

// "привет мир, Ёлка" in Windows-1251.
const std::string kWindows1251Text = "\xEF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0, \xA8\xEB\xEA\xE0";

struct HintCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    bool hinted;
};

TEST(EncodingHintThroughTheProgram, SaysWhichOptionReadsWindows1251AndNothingElse) {
    // A UTF-8 text long enough that a chunk's end cuts one of its letters.
    std::string longUtf8(65535, 'a');
    longUtf8 += "ж";
    for (int i = 0; i < 40000; ++i) {
        longUtf8 += "ж";
    }
    const HintCase cases[] = {
        {"Windows1251", {"--eng-rus"}, kWindows1251Text, true},
        {"Windows1251Auto", {"--auto"}, "ghbdtn " + kWindows1251Text, true},
        {"Windows1251WithTheOption",
         {"--eng-rus", "--encoding", "windows-1251"},
         kWindows1251Text,
         false},
        {"Utf8", {"--eng-rus"}, "привет мир, Ёлка ghbdtn", false},
        {"LongUtf8CutByChunks", {"--eng-rus"}, longUtf8, false},
        {"Utf8WithAStrayByte", {"--eng-rus"}, "привет мир\xFF", false},
        {"OtherBytes", {"--eng-rus"}, "\x80\x81\x82\x83\x90\x9F abc", false},
        {"TwoLettersAreTooFew", {"--eng-rus"}, "abc \xEF\xF0 def", false},
        {"Ascii", {"--eng-rus"}, "ghbdtn", false},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = runProgram(c.arguments, c.input);
        EXPECT_EQ(outcome.exitStatus, 0);
        if (c.hinted) {
            EXPECT_THAT(outcome.errors, HasSubstr("reads as Windows-1251 Cyrillic"));
            EXPECT_THAT(outcome.errors, HasSubstr("--encoding windows-1251"));
            EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1);
        } else {
            EXPECT_EQ(outcome.errors, "");
        }
    }
}

TEST(EncodingHintThroughTheProgram, NamesTheFileItHintsAbout) {
    // "привет мир": letters only, which no direction reads as characters.
    const std::string letters = "\xEF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0";
    const Outcome outcome = runProgram({"--rus-eng", "-"}, letters);
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.output, letters);
    EXPECT_THAT(outcome.errors, HasSubstr("standard input: not UTF-8"));
}

} // namespace
} // namespace sorviken::testing
