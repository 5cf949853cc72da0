// sorviken-convert on input that other tools trip over: each case with the
// exact bytes that must come out, and the very large ones in the memory a
// small input takes.

#include "RunProgram.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace sorviken::testing {
namespace {

using namespace std::string_literals;

// The byte fields are std::string, so a case with NUL characters has to use the s literals: built
// from a plain literal, the string would end at the first NUL.
struct HostileCase {
    const char* name;
    std::string option;
    std::string input;
    std::string expected;
};

// GoogleTest picks this up by argument-dependent lookup and shows the name of a failing case
// instead of a dump of its raw bytes.
void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.name;
}

class HostileInput : public ::testing::TestWithParam<HostileCase> {};

// Malformed bytes are no error to the program: every case must also end with status 0 and write
// nothing to standard error.
TEST_P(HostileInput, ComesOutAsExpected) {
    const HostileCase& c = GetParam();
    const Outcome outcome = runProgram({c.option}, c.input);
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.output, c.expected);
    EXPECT_EQ(outcome.errors, "");
}

// Letters around each hostile piece show that the conversion goes on past it.
const HostileCase kHostileCases[] = {
    {"NulCharacters", "--eng-rus", "gh\0bd\0\0tn\0"s, "пр\0ив\0\0ет\0"s},
    {"NulAmongBothAlphabets", "--full", "q\0й\0"s, "й\0q\0"s},
    {"SurrogatesEncodedInUtf8", "--rus-eng", "р\xED\xA0\x80у\xED\xBF\xBF\xED\xB0\x80д",
     "h\xED\xA0\x80"
     "e\xED\xBF\xBF\xED\xB0\x80l"},
    {"SurrogatePairEncodedAsTwoThreeByteSequences", "--eng-rus", "q\xED\xA0\xBD\xED\xB8\x80q",
     "й\xED\xA0\xBD\xED\xB8\x80й"},
    {"OverlongForms", "--eng-rus",
     "q\xC0\xAFw\xE0\x80\xAF"
     "e\xF0\x80\x80\xAFr\xC1\xBF",
     "й\xC0\xAF"
     "ц\xE0\x80\xAFу\xF0\x80\x80\xAF"
     "к\xC1\xBF"},
    {"TruncatedSequences", "--rus-eng", "\xD1р\xE2\x84у\xF0\x9F\x98д\xD0",
     "\xD1h\xE2\x84"
     "e\xF0\x9F\x98l\xD0"},
    {"BeyondTheLastCodePoint", "--eng-rus", "q\xF4\x90\x80\x80w\xF5\x80\x80\x80",
     "й\xF4\x90\x80\x80ц\xF5\x80\x80\x80"},
    {"CrLfAndLoneCr", "--eng-rus", "ghbdtn\r\nvbh\rltkj\r\r\n\n", "привет\r\nмир\rдело\r\r\n\n"},
    {"RightToLeftText", "--full", "שָׁלוֹם q مرحبا й", "שָׁלוֹם й مرحبا q"},
    {"CombiningMarks", "--rus-eng", "й\u0301е\u0308 q\u0300", "q\u0301t\u0308 q\u0300"},
    {"OutsideTheBasicPlane", "--full", "😀q𝔸й🇷🇺\U0010FFFF", "😀й𝔸q🇷🇺\U0010FFFF"},
    {"ByteOrderMark", "--eng-rus", "\uFEFFghbdtn\n\uFEFF", "\uFEFFпривет\n\uFEFF"},
    {"ByteOrderMarkOfUtf16IsNotUtf8", "--eng-rus", "\xFF\xFEq\x00"s, "\xFF\xFEй\x00"s},
};

// GoogleTest accepts only letters, digits and underscores in these names, and no duplicates, so
// that binds the name of each new case.
INSTANTIATE_TEST_SUITE_P(Cases, HostileInput, ::testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HostileInputAtScale, AMillionEmptyLinesStayAMillionEmptyLines) {
    const std::string lines(1'000'000, '\n');
    const Outcome outcome = runProgram({"--full"}, lines);
    EXPECT_EQ(outcome.exitStatus, 0);
    // Compared with == inside EXPECT_TRUE, because EXPECT_EQ would print both strings of a million
    // bytes on a mismatch.
    EXPECT_TRUE(outcome.output == lines) << outcome.output.size() << " bytes";
}

TEST(HostileInputAtScale, A50MegabyteSingleLineConvertsWholeInTheMemoryOfASmallInput) {
    const std::string unit = "Руддщ, цщкдв! № ";
    const std::string converted = "Hello? world! # ";
    std::string line;
    std::string expected;
    line.reserve(50 << 20);
    // Only whole units are appended, so the line never ends inside a character. A unit is 28 bytes
    // and its conversion 16, so 1,872,458 units make 52,428,824 bytes of input and 29,959,328 of
    // output, which stays below the 64 MiB file limit set in runProgram.
    while (line.size() < (50u << 20)) {
        line += unit;
        expected += converted;
    }
    // runProgram starts GNU time in place of the program when memory is measured, so without it
    // both runs would fail for a reason unrelated to the conversion.
    if (access(TIME_PROGRAM, X_OK) != 0) {
        GTEST_SKIP() << "GNU time (" TIME_PROGRAM ") is missing: run scripts/setup.sh";
    }
    Invocation run;
    run.arguments = {"--rus-eng"};
    run.measurePeakMemory = true;
    run.input = unit;
    // One unit of 28 bytes gives the baseline. The same Invocation serves both runs, so they
    // differ in nothing but the input.
    const Outcome small = runProgram(run);
    run.input = std::move(line);
    const Outcome large = runProgram(run);
    EXPECT_EQ(large.exitStatus, 0);
    EXPECT_EQ(large.errors, "");
    // The sizes are compared first since they make a short, readable failure message; the contents
    // check below reports only true or false.
    EXPECT_EQ(large.output.size(), expected.size());
    EXPECT_TRUE(large.output == expected);
    // The program reads in chunks: the whole line never is in its memory.
    EXPECT_LT(large.peakMemoryKilobytes, small.peakMemoryKilobytes + 4096)
        << "peak memory " << large.peakMemoryKilobytes << " KiB against "
        << small.peakMemoryKilobytes << " KiB for a small input";
}

} // namespace
} // namespace sorviken::testing
