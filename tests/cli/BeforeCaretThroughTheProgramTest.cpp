// sorviken-convert --before-caret run as a real process, as the GNOME Shell
// extension runs it with nothing selected: the trailing run of mistyped
// words of the line before the caret, counted in characters, and its
// replacement; nothing, with status 1, where the line ends as meant.

#include "RunProgram.h"

#include "BeforeCaret.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorviken::testing {
namespace {

struct BeforeCaretCase {
    std::string line;
    std::string answer; // empty: status 1 and nothing written
};

const BeforeCaretCase kCases[] = {
    {"ghbdtn vbh", "0 10\nпривет мир"},
    {"I said ghbdtn", "7 6\nпривет"},
    // Counted in characters, not bytes: the Cyrillic before the run.
    {"привет ghbdtn", "7 6\nпривет"},
    {"руддщ", "0 5\nhello"},
    {"ghbdtn world", ""},
    {"", ""},
};

TEST(BeforeCaretThroughTheProgram, AnswersWithTheTrailingMistypedRun) {
    for (const auto& [line, answer] : kCases) {
        const Outcome outcome = runProgram({"--before-caret"}, line);
        EXPECT_EQ(outcome.exitStatus, answer.empty() ? 1 : 0) << line;
        EXPECT_EQ(outcome.output, answer) << line;
        EXPECT_EQ(outcome.errors, "") << line;
    }
}

// With a direction named, the trailing words that it changes wholly.
TEST(BeforeCaretThroughTheProgram, InADirectionAnswersWithTheWordsItChanges) {
    struct DirectionCase {
        std::vector<std::string> arguments;
        std::string line;
        std::string answer;
    };
    const DirectionCase cases[] = {
        {{"--before-caret", "--eng-rus"}, "скажи ghbdtn vbh", "6 10\nпривет мир"},
        {{"--rus-eng", "--before-caret"}, "say руддщ", "4 5\nhello"},
        {{"--before-caret", "--rus-eng"}, "ghbdtn vbh", ""},
        {{"--before-caret", "--full"}, "1. ghbdtn руддщ", "3 12\nпривет hello"},
        {{"--before-caret", "--auto"}, "I said ghbdtn", "7 6\nпривет"},
    };
    for (const auto& [arguments, line, answer] : cases) {
        const Outcome outcome = runProgram(arguments, line);
        EXPECT_EQ(outcome.exitStatus, answer.empty() ? 1 : 0) << line;
        EXPECT_EQ(outcome.output, answer) << line;
        EXPECT_EQ(outcome.errors, "") << line;
    }
}

TEST(BeforeCaretThroughTheProgram, RefusesALineTooLongToSelectKeyByKey) {
    const Outcome outcome =
        runProgram({"--before-caret"}, std::string(cli::kLongestLineBeforeCaret + 1, 'f'));
    EXPECT_EQ(outcome.exitStatus, 2);
    EXPECT_EQ(outcome.output, "");
    EXPECT_NE(outcome.errors.find("longer than"), std::string::npos) << outcome.errors;
}

} // namespace
} // namespace sorviken::testing
