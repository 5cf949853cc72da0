// How sorviken-convert fails: wrong command lines, files it cannot read,
// output it cannot write. Each failure is told on standard error and in the
// exit status; none is reported as success.

#include "Implementations.h"
#include "RunProgram.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace sorviken::testing {
namespace {

using ::testing::HasSubstr;

// Runs sorviken-convert as a separate process through runProgram and judges it by its exit status,
// standard output and standard error. Status 2 stands for a command line that is refused, 1 for a
// read or write that fails, and 0 for success. Simple runs pass arguments and input straight to
// runProgram, while those that need a special output or another user fill in an Invocation first.
// Input files live in a ScratchDirectory, whose destructor removes them, so it has to stay in
// scope until the last check on its files.
const std::string kUsage = "Usage: sorviken-convert (--full | --eng-rus | --rus-eng | --auto) "
                           "[--encoding NAME] [--no-user-words] [FILE...]\n";

struct UsageCase {
    std::vector<std::string> arguments;
    std::string message;
};

TEST(Errors, AWrongCommandLineIsRefusedWithTheUsageAndStatus2) {
    // The message names the first two directions that differ, in their full spelling: a second
    // --full adds no conflict, so --full --full --eng-rus --rus-eng is told as --full and
    // --eng-rus, and --eng is reported as --eng-rus.
    const UsageCase cases[] = {
        {{},
         "sorviken-convert: no direction given: choose one of --full, --eng-rus, --rus-eng and "
         "--auto\n"},
        {{"--encoding", "utf-8"}, "no direction given"},
        {{"--eng-rus", "--rus-eng"},
         "sorviken-convert: only one direction can be given, but got --eng-rus and --rus-eng\n"},
        {{"--full", "--full", "--eng-rus", "--rus-eng"}, "but got --full and --eng-rus\n"},
        {{"--full", "--eng"}, "but got --full and --eng-rus\n"},
        {{"--e"},
         "sorviken-convert: option '--e' is ambiguous; possibilities: '--eng-rus' "
         "'--encoding'\n"},
        {{"--full", "--frobnicate"}, "sorviken-convert: unrecognized option '--frobnicate'\n"},
        {{"--full", "-x"}, "sorviken-convert: invalid option -- 'x'\n"},
        {{"--full", "--encoding", "koi8-r"},
         "sorviken-convert: unknown encoding 'koi8-r': use utf-8 or windows-1251\n"},
        {{"--full", "--encoding"}, "sorviken-convert: option '--encoding' requires an argument\n"},
        {{"--full=yes"}, "sorviken-convert: option '--full' doesn't allow an argument\n"},
    };
    for (const auto& c : cases) {
        // Convertible input is supplied even though the command line is wrong, so the empty output
        // checked below shows that the refusal came before any conversion.
        const Outcome outcome = runProgram(c.arguments, "ghbdtn");
        const std::string shown = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(outcome.exitStatus, 2) << shown;
        EXPECT_EQ(outcome.output, "") << shown;
        EXPECT_THAT(outcome.errors, HasSubstr(c.message)) << shown;
        EXPECT_THAT(outcome.errors, HasSubstr(kUsage)) << shown;
        EXPECT_THAT(outcome.errors, HasSubstr("Try 'sorviken-convert --help'")) << shown;
    }
}

// The rule of getopt_long, which the window program's options share: an
// unambiguous abbreviation is the option, and the same direction given
// again asks for nothing new.
TEST(Errors, AbbreviatedAndRepeatedDirectionsAreAccepted) {
    // Three letters are enough for --enc and --eng, which share only --en; the shorter --e fits
    // both --eng-rus and --encoding and is refused in the test above.
    const std::vector<std::vector<std::string>> accepted = {
        {"--eng"}, {"--eng-rus", "--eng-rus"}, {"--eng-rus", "--eng"}, {"--eng", "--enc=utf-8"}};
    for (const auto& arguments : accepted) {
        const Outcome outcome = runProgram(arguments, "ghbdtn");
        const std::string shown = ::testing::PrintToString(arguments);
        EXPECT_EQ(outcome.exitStatus, 0) << shown << outcome.errors;
        EXPECT_EQ(outcome.output, "привет") << shown;
    }
}

TEST(Errors, HelpAndVersionGoToStandardOutput) {
    const Outcome help = runProgram({"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_THAT(help.output, HasSubstr(kUsage));
    EXPECT_THAT(help.output, HasSubstr("--encoding NAME"));
    EXPECT_EQ(help.errors, "");

    const Outcome version = runProgram({"--version"});
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.output, "sorviken-convert (Сорвикен) " SORVIKEN_TEST_VERSION "\n" +
                                  std::string("converts through ") + fastestImplementation().name +
                                  "\n");
}

TEST(Errors, AFileThatCannotBeReadIsReportedAndTheOthersAreStillConverted) {
    ScratchDirectory scratch;
    const auto first = scratch.file("first", "ghbdtn\n");
    const auto missing = scratch.path() / "missing";
    const auto directory = scratch.path() / "directory";
    std::filesystem::create_directory(directory);
    const auto last = scratch.file("last", "vbh\n");

    // The two unreadable names stand between readable ones, and "-" puts standard input in its
    // place among the files: rjytw comes out as конец between привет and мир. The status is 1
    // although three of the five inputs were converted.
    const Outcome outcome = runProgram(
        {"--eng-rus", first.string(), missing.string(), directory.string(), "-", last.string()},
        "rjytw\n");
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_EQ(outcome.output, "привет\nконец\nмир\n");
    EXPECT_THAT(outcome.errors, HasSubstr("sorviken-convert: " + missing.string() +
                                          ": No such file or directory\n"));
    EXPECT_THAT(outcome.errors,
                HasSubstr("sorviken-convert: " + directory.string() + ": Is a directory\n"));
}

TEST(Errors, AFileWithoutReadPermissionIsReported) {
    ScratchDirectory scratch;
    const auto locked = scratch.file("locked", "ghbdtn");
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    // Opens the directory to the other user, so that the refusal comes from the file's own mode
    // and not from a directory that user may not enter.
    std::filesystem::permissions(scratch.path(), std::filesystem::perms::all);
    Invocation run;
    run.arguments = {"--eng-rus", locked.string()};
    run.asUnprivilegedUser = true; // root could read it anyway
    const Outcome outcome = runProgram(run);
    if (outcome.unreachableForUnprivilegedUser) {
        GTEST_SKIP() << "the unprivileged user (nobody) cannot reach " SORVIKEN_CONVERT_PROGRAM
                        ", so root cannot run it without the right to read every file";
    }
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_EQ(outcome.errors, "sorviken-convert: " + locked.string() + ": Permission denied\n");
}

TEST(Errors, AFullOutputDeviceIsAWriteError) {
    Invocation run;
    run.arguments = {"--eng-rus"};
    run.input = "ghbdtn\n";
    run.outputPath = "/dev/full";
    const Outcome outcome = runProgram(run);
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_EQ(outcome.errors, "sorviken-convert: write error: No space left on device\n");

    // Also for output held back to the very end, and for the help.
    run.input = "\xD1";
    // \xD1 begins a two-byte UTF-8 sequence, so the program cannot settle it before the input
    // ends; the failing write then comes after the last read.
    EXPECT_EQ(runProgram(run).exitStatus, 1);
    run.arguments = {"--help"};
    EXPECT_EQ(runProgram(run).exitStatus, 1);
}

TEST(Errors, AClosedPipeIsAWriteError) {
    Invocation run;
    run.arguments = {"--full"};
    run.input = std::string(1 << 20, 'q');
    run.outputToClosedPipe = true;
    const Outcome outcome = runProgram(run);
    // A program killed by SIGPIPE would give -1 here, so status 1 also shows that it outlived the
    // failed write and reported it itself.
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_EQ(outcome.errors, "sorviken-convert: write error: Broken pipe\n");
}

TEST(Errors, AnInputThatIsTheOutputItselfIsRefused) {
    // Appending a file's conversion to itself would read back what is written
    // without end; the file is reported and left as it was.
    ScratchDirectory scratch;
    const auto file = scratch.file("both", "ghbdtn\n");
    Invocation run;
    run.arguments = {"--eng-rus", file.string()};
    run.outputPath = file.string();
    // Appending keeps the file's seven bytes when it is opened for output; an open that truncates
    // would leave nothing to read or to compare below.
    run.appendToOutput = true;
    const Outcome outcome = runProgram(run);
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_EQ(outcome.errors,
              "sorviken-convert: " + file.string() + ": input file is output file\n");
    EXPECT_EQ(readFile(file), "ghbdtn\n");
}

} // namespace
} // namespace sorviken::testing
