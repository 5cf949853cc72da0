// sorviken-convert --auto run as a real process: the golden lines, line
// ends, both encodings, and the same output wherever the input is cut,
// between files or at the program's own chunk border.

#include "RunProgram.h"

#include "ApplicationIdentity.h"
#include "AutomaticDirection.h"
#include "Filter.h"
#include "Utf8.h"
#include "Windows1251.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace sorviken::testing {
namespace {

// An input line and the output expected for it, both without a line end; the tests add their own.
struct GoldenLine {
    std::string typed;
    std::string meant;
};

// Lines to convert in either direction stand beside lines that must stay as they are, and paths
// and options inside a converted line are kept. Punctuation follows the keys too: [ is х, ? is a
// comma and & is a question mark. The Windows-1251 test uses the same table, so a new line may
// hold only characters which that encoding has.
const GoldenLine kGoldenLines[] = {
    {"ghbdtn? rfr ltkf&", "привет, как дела?"},
    {"I said ghbdtn", "I said привет"},
    {"[kt, b vjkjrj", "хлеб и молоко"},
    {"руддщ цщкдв", "hello world"},
    {"Ghbdtn Vbh!", "Привет Мир!"},
    {"yt,kjrbhe.otv", "неблокирующем"},
    {"The quick brown fox jumps over the lazy dog.",
     "The quick brown fox jumps over the lazy dog."},
    {"Съешь же ещё этих мягких французских булок, да выпей чаю.",
     "Съешь же ещё этих мягких французских булок, да выпей чаю."},
    {"ghjxnbnt /etc/passwd b yt vtyzqnt --full", "прочтите /etc/passwd и не меняйте --full"},
    {"", ""},
};

// The input goes to the program's standard input; what is in `more`, options or file names,
// follows --auto.
Outcome runAutomatic(const std::string& input, std::vector<std::string> more = {}) {
    std::vector<std::string> arguments = {"--auto"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return runProgram(arguments, input);
}

// For text known to have a form in Windows-1251. A character without one fails the running test,
// but the loop goes on with '?' in its place. EXPECT is used because ASSERT needs a function that
// returns void.
std::string asWindows1251(const std::string& utf8) {
    std::string bytes;
    const auto* p = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto* end = p + utf8.size();
    while (p < end) {
        const Utf8Sequence s = readUtf8Sequence(p, end);
        const auto byte = toWindows1251(s.codePoint);
        EXPECT_TRUE(s.kind == Utf8Sequence::Kind::Character && byte) << utf8;
        bytes += static_cast<char>(byte.value_or('?'));
        p += s.length;
    }
    return bytes;
}

TEST(AutomaticThroughTheProgram, GoldenLinesEachAloneAndAllTogether) {
    std::string typed;
    std::string meant;
    for (const GoldenLine& line : kGoldenLines) {
        // A process for each line first, so that a failure names its line; the joined run below
        // then shows whether neighbours matter.
        const Outcome alone = runAutomatic(line.typed + "\n");
        EXPECT_EQ(alone.exitStatus, 0) << line.typed;
        EXPECT_EQ(alone.output, line.meant + "\n") << line.typed;
        EXPECT_EQ(alone.errors, "") << line.typed;
        typed += line.typed + "\n";
        meant += line.meant + "\n";
    }
    // Lines are judged each on its own: their neighbours change nothing.
    EXPECT_EQ(runAutomatic(typed).output, meant);
}

TEST(AutomaticThroughTheProgram, LineEndsAndAMissingFinalNewlineAreKept) {
    // CRLF, a lone CR and LF are mixed on purpose. After hello come its own LF and three empty
    // lines, ended by LF, CRLF and LF, and the last line has no end at all.
    const Outcome outcome = runAutomatic("ghbdtn vbh\r\nI said ghbdtn\rhello\n\n\r\n\nrfr ltkf");
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.output, "привет мир\r\nI said привет\rhello\n\n\r\n\nкак дела");
}

TEST(AutomaticThroughTheProgram, BytesThatAreNotUtf8ComeOutAsTheyWentIn) {
    // An overlong slash, a surrogate, two continuation bytes without a lead, and a byte that UTF-8
    // never uses. The D1 added at the very end is a lead byte whose character the end of input
    // cuts off. The words around them must still convert.
    const std::string illFormed = "\xC0\xAF \xED\xA0\x80 \x80\xBF \xFF";
    EXPECT_EQ(runAutomatic("ghbdtn " + illFormed + " vbh\n" + illFormed + "\xD1").output,
              "привет " + illFormed + " мир\n" + illFormed + "\xD1");
}

TEST(AutomaticThroughTheProgram, TheSameOutputWhereverTheFilesCutTheInput) {
    // Files are one stream: a cut inside a word, a line or a character
    // (р is D1 80) must not change the judgement.
    const std::string typed = "ghbdtn? rfr ltkf&\nI said руддщ цщкдв\r\n[kt, b vjkjrj";
    const std::string expected = "привет, как дела?\nI said hello world\r\nхлеб и молоко";
    // ASSERT, as the cuts below mean nothing if the uncut text already comes out wrong.
    ASSERT_EQ(runAutomatic(typed).output, expected);
    ScratchDirectory scratch;
    // Both ends are included, so the first or the second file is also tried empty. With the cut at
    // 26, the р of руддщ is split: D1 ends the first file and 80 begins the second.
    for (std::size_t cut = 0; cut <= typed.size(); ++cut) {
        const auto first = scratch.file("first", typed.substr(0, cut));
        const auto second = scratch.file("second", typed.substr(cut));
        const Outcome outcome = runAutomatic("", {first.string(), second.string()});
        EXPECT_EQ(outcome.exitStatus, 0) << cut;
        EXPECT_EQ(outcome.output, expected) << "cut at byte " << cut;
    }
}

TEST(AutomaticThroughTheProgram, LinesLongerThanAChunkAsTheStreamJudgesThem) {
    // Lines that cross the program's chunk borders, one of them longer than
    // the longest piece the judgement takes at once.
    std::string sentence = "yt,kjrbhe.otv ghbdtn? I said руддщб rfr ltkf& ";
    std::string longLine;
    while (longLine.size() < 3 * cli::kChunkSize) {
        longLine += sentence;
    }
    // The x's, the space and "gh" fill exactly kChunkSize bytes, so a border there falls inside
    // ghbdtn. The long line after it spans at least three chunks.
    std::string typed = std::string(cli::kChunkSize - 3, 'x') + " ghbdtn\n" + longLine + "\n";
    // Many short lines, about 106,000 bytes in all, to let borders fall at varied places in the
    // sentence.
    for (int i = 0; i < 2000; ++i) {
        typed += sentence + "\n";
    }
    const Outcome outcome = runAutomatic(typed);
    EXPECT_EQ(outcome.exitStatus, 0);
    // EXPECT_TRUE with == rather than EXPECT_EQ, which would print both long texts on a failure.
    // The expected text is the library's own conversion in this process; the search below makes
    // sure that words were really converted, as two unchanged texts would also be equal.
    EXPECT_TRUE(outcome.output == detection::convertAutomatically(typed));
    EXPECT_NE(outcome.output.find("неблокирующем привет, I said hello, как дела? "),
              std::string::npos);
}

TEST(AutomaticThroughTheProgram, Windows1251JudgedAsTheSameTextInUtf8) {
    std::string typed;
    std::string meant;
    for (const GoldenLine& line : kGoldenLines) {
        typed += line.typed + "\n";
        meant += line.meant + "\n";
    }
    const Outcome outcome = runAutomatic(asWindows1251(typed), {"--encoding", "windows-1251"});
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.output, asWindows1251(meant));

    // Every byte, in words and alone: judged as the same characters in
    // UTF-8 are, and 0x98, which has no character, kept.
    std::string every;
    std::string everyAsUtf8;
    // Starts at 1, so a zero byte is not tried. Each character stands against a word and alone:
    // 0xE9 gives "йghbdtn й". Both strings get the same separators, also for 0x98, which adds
    // nothing else here.
    for (int byte = 1; byte < 256; ++byte) {
        const auto c = fromWindows1251(static_cast<std::uint8_t>(byte));
        if (c) {
            char bytes[kMaxUtf8SequenceLength];
            const std::string utf8(bytes, writeUtf8(*c, bytes));
            every += std::string(1, static_cast<char>(byte)) + "ghbdtn " + static_cast<char>(byte);
            everyAsUtf8 += utf8 + "ghbdtn " + utf8;
        }
        every += byte % 16 == 0 ? '\n' : ' ';
        everyAsUtf8 += byte % 16 == 0 ? '\n' : ' ';
    }
    const Outcome inUtf8 = runAutomatic(everyAsUtf8);
    // 0x98 is added by hand on both sides, since asWindows1251 has no character to make it from.
    // The option is also spelled differently here, with = and the name cp1251.
    const Outcome inWindows1251 = runAutomatic(every + "\x98", {"--encoding=cp1251"});
    EXPECT_EQ(inWindows1251.exitStatus, 0);
    EXPECT_EQ(inWindows1251.output, asWindows1251(inUtf8.output) + "\x98");
    EXPECT_NE(inUtf8.output, everyAsUtf8); // the words were judged
}

TEST(AutomaticThroughTheProgram, AnotherDirectionBesideItIsRefused) {
    // Refused before any output: status 2, nothing on standard output, and a message that names
    // both options.
    for (const char* other : {"--full", "--eng-rus", "--rus-eng"}) {
        const Outcome outcome = runProgram({"--auto", other}, "ghbdtn");
        EXPECT_EQ(outcome.exitStatus, 2) << other;
        EXPECT_EQ(outcome.output, "") << other;
        EXPECT_NE(outcome.errors.find("only one direction can be given, but got --auto and " +
                                      std::string(other)),
                  std::string::npos)
            << outcome.errors;
    }
    // The shortened --au counts as --auto, and the same direction given twice is no conflict.
    EXPECT_EQ(runProgram({"--auto", "--au"}, "ghbdtn\n").output, "привет\n");
}

// The program's own folder in a configuration home of the test's, for the
// time of one test; the one there was before comes back after.
class UserWordLists {
public:
    UserWordLists() {
        if (const char* before = std::getenv("XDG_CONFIG_HOME")) {
            // Copied into a string, as the pointer from getenv may not outlive the setenv below.
            before_ = before;
        }
        folder_ = scratch_.path() / kApplicationId;
        std::filesystem::create_directories(folder_);
        ::setenv("XDG_CONFIG_HOME", scratch_.path().c_str(), 1);
    }
    ~UserWordLists() {
        // An empty before_ means that the variable was not set, which differs from set but empty,
        // so it is removed again. This runs before scratch_ is destroyed, so the variable does not
        // point at a deleted folder.
        if (before_) {
            ::setenv("XDG_CONFIG_HOME", before_->c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
    }
    // A copy would restore the environment a second time.
    UserWordLists(const UserWordLists&) = delete;
    UserWordLists& operator=(const UserWordLists&) = delete;
    const std::filesystem::path& folder() const { return folder_; }

private:
    ScratchDirectory scratch_;
    std::filesystem::path folder_;
    std::optional<std::string> before_;
};

TEST(AutomaticThroughTheProgram, ReadsTheUserWordListsUnlessToldNot) {
    const UserWordLists lists;
    // The unnamed streams close at the end of their statements, so both lists are on disk before
    // the program starts.
    std::ofstream(lists.folder() / "keep-words") << "ghbdtn\n";
    std::ofstream(lists.folder() / "words") << "гугл\n";
    const std::string typed = "Мой логин ghbdtn\nОткрой ueuk ctqxfc\n";
    // keep-words holds ghbdtn as typed, and words makes гугл known, so ueuk converts. Without the
    // lists both judgements turn round, while ctqxfc becomes сейчас either way.
    const Outcome withLists = runAutomatic(typed);
    EXPECT_EQ(withLists.exitStatus, 0);
    EXPECT_EQ(withLists.output, "Мой логин ghbdtn\nОткрой гугл сейчас\n");
    EXPECT_EQ(withLists.errors, "");
    EXPECT_EQ(runAutomatic(typed, {"--no-user-words"}).output,
              "Мой логин привет\nОткрой ueuk сейчас\n");
    // The words before the caret, as the GNOME Shell extension asks.
    const Outcome beforeCaret = runProgram({"--before-caret"}, "Мой логин ghbdtn");
    // The last word is one to keep, so no mistyped run ends the line: status 1 and no output.
    EXPECT_EQ(beforeCaret.exitStatus, 1);
    EXPECT_EQ(beforeCaret.output, "");
}

TEST(AutomaticThroughTheProgram, ARefusedWordListIsSaidAndTheRestConverts) {
    const UserWordLists lists;
    std::ofstream(lists.folder() / "keep-words") << "ghbdtn\n";
    // A folder where the list should be is refused as not a regular file. The run still ends with
    // 0, and keep-words still applies.
    std::filesystem::create_directory(lists.folder() / "words");
    const Outcome outcome = runAutomatic("Мой логин ghbdtn\nvbh\n");
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.output, "Мой логин ghbdtn\nмир\n");
    EXPECT_NE(outcome.errors.find((lists.folder() / "words").string() + ": not a regular file"),
              std::string::npos)
        << outcome.errors;
}

} // namespace
} // namespace sorviken::testing
