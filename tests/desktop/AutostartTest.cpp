/*
 * Checks the desktop entry that starts the program with the session, from its path through its
 * text to the file on disk. The functions that need a path get their environment through a lookup
 * function, so a test fills the shared testEnvironment table first and then passes
 * fromTestEnvironment; the table keeps its contents until the next assignment. The text tests
 * compare quoting and escaping with fixed strings and, where it is installed, ask
 * desktop-file-validate. The file tests work in the temporary directory under names that hold the
 * process id, and some put links, a folder or a file in the way to see what a write does then.
 */
#include "Autostart.h"

#include "ApplicationIdentity.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace sorviken::desktop {
namespace {

// The environment of the test: a fixed table the functions read instead
// of the process environment.
std::map<std::string, std::string> testEnvironment;
// Gives null for a missing name, as getenv does. The pointer leads into the table, so it is good
// only until the table is next assigned.
const char* fromTestEnvironment(const char* name) {
    const auto found = testEnvironment.find(name);
    return found == testEnvironment.end() ? nullptr : found->second.c_str();
}

// The entry's text for a command it can hold.
std::string entryText(const std::vector<std::string>& command) {
    // A refusal fails the test but does not stop it; the empty text returned then goes into the
    // caller's own comparisons.
    std::string error;
    const auto text = autostartEntryText(command, error);
    EXPECT_TRUE(text.has_value()) << error;
    return text.value_or("");
}

TEST(AutostartPathTest, FollowsXdgConfigHomeOrHome) {
    const std::string entry = std::string("autostart/") + kApplicationId + ".desktop";
    testEnvironment = {{"HOME", "/home/ivan"}};
    EXPECT_EQ(autostartEntryPath(fromTestEnvironment), "/home/ivan/.config/" + entry);
    // XDG_CONFIG_HOME takes the place of the whole .config folder, not of HOME, so no .config
    // appears in the expected path.
    testEnvironment = {{"HOME", "/home/ivan"}, {"XDG_CONFIG_HOME", "/tmp/conf"}};
    EXPECT_EQ(autostartEntryPath(fromTestEnvironment), "/tmp/conf/" + entry);
    // A relative XDG_CONFIG_HOME is invalid and ignored.
    testEnvironment = {{"HOME", "/home/ivan"}, {"XDG_CONFIG_HOME", "conf"}};
    EXPECT_EQ(autostartEntryPath(fromTestEnvironment), "/home/ivan/.config/" + entry);
}

TEST(AutostartTextTest, IsADesktopEntryThatRunsTheBackgroundProgram) {
    const std::string text = entryText({"/usr/bin/sorviken", "--background"});
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The searches below include the newline on both sides, so a key must fill its whole line with
    // exactly this value.
    EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0U);
    EXPECT_NE(text.find("\nType=Application\n"), std::string::npos);
    EXPECT_NE(text.find("\nExec=/usr/bin/sorviken --background\n"), std::string::npos);
    EXPECT_NE(text.find(std::string("\nName=") + kApplicationTitle + "\n"), std::string::npos);
    EXPECT_NE(text.find(std::string("\nIcon=") + kApplicationId + "\n"), std::string::npos);
    EXPECT_NE(text.find("\nTerminal=false\n"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
}

TEST(AutostartTextTest, QuotesArgumentsAsTheExecKeyRequires) {
    struct Case {
        std::string argument;
        std::string quoted;
    };
    // An empty argument needs quotes, or it would vanish from the command line; a space, quote,
    // dollar or backslash needs them too, and the last three also get a backslash. A plus needs
    // nothing. A percent sign is doubled without quotes, because a single one begins a field code
    // in Exec.
    const Case cases[] = {
        {"/usr/bin/sorviken", "/usr/bin/sorviken"},
        {"Ctrl+Shift+K", "Ctrl+Shift+K"},
        {"/opt/My Apps/sorviken", "\"/opt/My Apps/sorviken\""},
        {"", "\"\""},
        {"100%", "100%%"},
        {"a\"b", "\"a\\\"b\""},
        {"$HOME", "\"\\$HOME\""},
        {"back\\slash", "\"back\\\\slash\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quoteExecArgument(c.argument), c.quoted) << c.argument;
    }
    // In the file, each backslash of the quoting is escaped once more.
    EXPECT_NE(entryText({"/opt/a\\b/sorviken", "--background"})
                  .find("\nExec=\"/opt/a\\\\\\\\b/sorviken\" --background\n"),
              std::string::npos);
}

// The Exec line of the entry for `sorviken --hotkey <hotkey>`, or nothing
// when the entry refuses it.
std::optional<std::string> execLineFor(const std::string& hotkey) {
    std::string error;
    const auto text = autostartEntryText({"sorviken", "--hotkey", hotkey}, error);
    if (!text) {
        // A refusal must also give its reason, so an empty error fails here even where the caller
        // expects nothing.
        EXPECT_NE(error.find("cannot hold"), std::string::npos) << error;
        return std::nullopt;
    }
    // The 1 steps over the newline that anchors the search. Were there no Exec line, npos + 1
    // would wrap to 0 and the first line of the text would come back, which the comparison then
    // rejects.
    const auto start = text->find("\nExec=") + 1;
    return text->substr(start, text->find('\n', start) - start);
}

TEST(AutostartTextTest, ControlCharactersAreEscapedOrRefused) {
    struct Case {
        std::string hotkey;
        std::optional<std::string> execLine;
    };
    // Tab, newline and carriage return have escapes in the entry format, so the file holds a
    // backslash and a letter, inside quotes because they are white space. The case with a zero
    // byte gives its length, since a plain literal would end at that byte.
    const Case cases[] = {
        {"Ctrl+\t", "Exec=sorviken --hotkey \"Ctrl+\\t\""},
        {"a\nb", "Exec=sorviken --hotkey \"a\\nb\""},
        {"Ctrl+K\r", "Exec=sorviken --hotkey \"Ctrl+K\\r\""},
        {"Ctrl+Ж", "Exec=sorviken --hotkey Ctrl+Ж"},
        {"a\vb", std::nullopt},
        {"a\fb", std::nullopt},
        {"\x01", std::nullopt},
        {"Ctrl+\x1b", std::nullopt},
        {std::string("a\0b", 3), std::nullopt},
        {"\x7f", std::nullopt},
        {"\xc2\x85", std::nullopt}, // U+0085, a control character of Latin-1
        {"\xff", std::nullopt},     // not UTF-8
        {"\xd0", std::nullopt},     // UTF-8 cut short
    };
    for (const auto& c : cases) {
        EXPECT_EQ(execLineFor(c.hotkey), c.execLine) << ::testing::PrintToString(c.hotkey);
    }
}

// Whether desktop-file-validate accepts `text` as a desktop entry.
bool validatorAccepts(const std::string& text) {
    // The validator expects a name that ends in .desktop.
    const auto file = std::filesystem::temp_directory_path() /
                      ("sorviken-validate-" + std::to_string(::getpid()) + ".desktop");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the validator reads it.
    std::ofstream(file, std::ios::binary) << text;
    const std::string command = "desktop-file-validate '" + file.string() + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    std::filesystem::remove(file);
    // Zero means that the shell ran and the validator found no error; a failure to start it counts
    // as not accepted.
    return status == 0;
}

TEST(AutostartTextTest, EveryEntryWrittenPassesTheValidator) {
    // Without this check a missing validator would look like a rejection of every entry.
    if (std::system("command -v desktop-file-validate >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "desktop-file-validate is not installed (Debian: desktop-file-utils)";
    }
    // Each ASCII control character and one of each other kind, in a hotkey
    // and in the program's path.
    std::vector<std::string> pieces = {"\xc2\x85", "\xc2\xa0", "Ж", "%", "\"", "\\", "$`"};
    for (int c = 0; c < 0x20; ++c) {
        // Built from a count and a character, so the zero byte too gives a string of length 1.
        pieces.emplace_back(1, static_cast<char>(c));
    }
    pieces.emplace_back("\x7f");
    for (const auto& piece : pieces) {
        std::string error;
        const auto text =
            autostartEntryText({"/opt/so" + piece + "rviken", "--hotkey", "Ctrl+" + piece}, error);
        // Refused pieces are passed over: this test judges only what was written, and the test of
        // control characters says which must be refused.
        if (text) {
            EXPECT_TRUE(validatorAccepts(*text)) << ::testing::PrintToString(piece) << "\n"
                                                 << *text;
        }
    }
}

TEST(AutostartFileTest, ACommandNoEntryCanHoldIsRefusedBeforeAnythingIsMade) {
    // This folder is not created here, so its absence at the end shows that the command was
    // checked before any directory was made. The vertical tab in the command is the U+000B the
    // message must name.
    const auto config = std::filesystem::temp_directory_path() /
                        ("sorviken-autostart-refused-" + std::to_string(::getpid()));
    testEnvironment = {{"XDG_CONFIG_HOME", config.string()}};
    std::string error;
    EXPECT_FALSE(
        setAutostartEnabled(fromTestEnvironment, true, {"sorviken", "--hotkey", "a\vb"}, error));
    EXPECT_NE(error.find("U+000B"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(config));
}

TEST(AutostartFileTest, IsWrittenAndRemoved) {
    // Nothing exists under this path yet, so the first query must cope with a missing folder and
    // enabling must create config and autostart itself.
    const auto home = std::filesystem::temp_directory_path() /
                      ("sorviken-autostart-" + std::to_string(::getpid()));
    testEnvironment = {{"HOME", home.string()}, {"XDG_CONFIG_HOME", (home / "config").string()}};
    const std::vector<std::string> command = {"/usr/bin/sorviken", "--background"};
    std::string error;
    EXPECT_FALSE(autostartEnabled(fromTestEnvironment));
    ASSERT_TRUE(setAutostartEnabled(fromTestEnvironment, true, command, error)) << error;
    EXPECT_TRUE(autostartEnabled(fromTestEnvironment));
    std::ifstream file(autostartEntryPath(fromTestEnvironment));
    std::stringstream written;
    written << file.rdbuf();
    // Compares the whole file with the generated text, so a partial write or an extra byte fails.
    EXPECT_EQ(written.str(), entryText(command));
    ASSERT_TRUE(setAutostartEnabled(fromTestEnvironment, false, command, error)) << error;
    EXPECT_FALSE(autostartEnabled(fromTestEnvironment));
    // Removing what is not there is no failure.
    EXPECT_TRUE(setAutostartEnabled(fromTestEnvironment, false, command, error)) << error;
    std::filesystem::remove_all(home);
}

// A scratch configuration folder of its own for each test, removed after it.
class AutostartWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        config_ = std::filesystem::temp_directory_path() /
                  ("sorviken-autostart-write-" + std::to_string(::getpid()));
        // Clears what an interrupted run with the same process id may have left; a missing folder
        // is no error.
        std::filesystem::remove_all(config_);
        // Made ahead so that a test can plant links or folders beside the entry before the write.
        std::filesystem::create_directories(config_ / "autostart");
        testEnvironment = {{"XDG_CONFIG_HOME", config_.string()}};
        // Must come after the table is set, since the path is worked out from it.
        entry_ = autostartEntryPath(fromTestEnvironment);
        // A file of the user's that a link may point to.
        victim_ = config_ / "victim";
        std::ofstream(victim_) << "the user's own file";
    }
    // Runs after a failed ASSERT as well. remove_all deletes links themselves, not what they point
    // to.
    void TearDown() override { std::filesystem::remove_all(config_); }

    static std::string contentsOf(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::filesystem::path config_;
    std::filesystem::path entry_;
    std::filesystem::path victim_;
    const std::vector<std::string> command_ = {"/usr/bin/sorviken", "--background"};
};

TEST_F(AutostartWriteTest, ALinkAtATemporaryNameIsNotFollowed) {
    // Names that a writer might predictably use for its temporary file. concat appends to the file
    // name without a separator and changes the path in place, hence the copy of entry_.
    for (const char* suffix : {".new", ".tmp", "~"}) {
        std::filesystem::create_symlink(victim_, std::filesystem::path(entry_).concat(suffix));
    }
    std::string error;
    ASSERT_TRUE(setAutostartEnabled(fromTestEnvironment, true, command_, error)) << error;
    // Had the write gone through one of the links, this file would now hold the entry's text.
    EXPECT_EQ(contentsOf(victim_), "the user's own file");
    EXPECT_FALSE(std::filesystem::is_symlink(entry_));
    EXPECT_EQ(contentsOf(entry_), entryText(command_));
}

TEST_F(AutostartWriteTest, ALinkAtTheEntryIsReplacedNotFollowed) {
    // Opening this path plainly for writing would follow the link and overwrite the user's file;
    // putting a new file in its place leaves that file alone.
    std::filesystem::create_symlink(victim_, entry_);
    std::string error;
    ASSERT_TRUE(setAutostartEnabled(fromTestEnvironment, true, command_, error)) << error;
    EXPECT_EQ(contentsOf(victim_), "the user's own file");
    // contentsOf and status both follow links, so this check is what shows that the entry is a
    // file of its own.
    EXPECT_FALSE(std::filesystem::is_symlink(entry_));
    EXPECT_EQ(contentsOf(entry_), entryText(command_));
    // Readable by the session that starts it, like any desktop entry.
    const auto permissions = std::filesystem::status(entry_).permissions();
    // The mode is compared exactly: a temporary file created as 0600 and renamed into place would
    // keep that mode.
    EXPECT_EQ(permissions, std::filesystem::perms(0644));
}

TEST_F(AutostartWriteTest, AFailedWriteLeavesNoTemporaryFileBehind) {
    // A folder where the entry should be: the rename over it fails.
    std::filesystem::create_directories(entry_ / "in the way");
    std::string error;
    EXPECT_FALSE(setAutostartEnabled(fromTestEnvironment, true, command_, error));
    EXPECT_NE(error.find(entry_.string()), std::string::npos) << error;
    std::vector<std::filesystem::path> left;
    for (const auto& file : std::filesystem::directory_iterator(config_ / "autostart")) {
        left.push_back(file.path());
    }
    // The iterator lists direct children only, so the blocking folder is the single name expected,
    // and a leftover temporary file would appear as a second one.
    EXPECT_EQ(left, std::vector<std::filesystem::path>{entry_});
}

TEST(AutostartFileTest, ReportsADirectoryThatCannotBeMade) {
    const auto blocker = std::filesystem::temp_directory_path() /
                         ("sorviken-autostart-file-" + std::to_string(::getpid()));
    std::ofstream(blocker) << "a file where the configuration directory should be";
    // A regular file cannot have folders made beneath it, so creation fails even for root, whom
    // missing permissions would not stop.
    testEnvironment = {{"XDG_CONFIG_HOME", blocker.string()}};
    std::string error;
    EXPECT_FALSE(setAutostartEnabled(fromTestEnvironment, true, {"sorviken"}, error));
    EXPECT_NE(error.find(blocker.string()), std::string::npos) << error;
    std::filesystem::remove(blocker);
}

} // namespace
} // namespace sorviken::desktop
