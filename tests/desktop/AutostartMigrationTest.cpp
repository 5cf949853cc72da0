/*
 * Checks how options kept in an autostart entry's command line move into the settings file, and
 * what stays in the entry afterwards. The fixture tests run in a fresh temporary directory, which
 * a fake environment lookup reports as the configuration home, so the entry and the settings file
 * both land there. A test writes an entry, runs the move, then reads back the settings and the
 * entry's raw text. The quoting of the command line is tested separately, as a round trip.
 */
#include "AutostartMigration.h"

#include "Autostart.h"
#include "Settings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace sorviken::desktop {
namespace {

// Global because the lookup below is a plain function and has no fixture to ask; SetUp sets it
// anew before each test.
std::string migrationConfigHome;
// Any other name reads as unset, so the machine's real variables can't change a result.
const char* migrationEnvironment(const char* name) {
    return std::string_view(name) == "XDG_CONFIG_HOME" ? migrationConfigHome.c_str() : nullptr;
}

class AutostartMigrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        migrationConfigHome = home_.path().toStdString();
    }
    void writeEntry(const std::vector<std::string>& command) {
        std::string error;
        ASSERT_TRUE(setAutostartEnabled(migrationEnvironment, true, command, error)) << error;
    }
    // The raw text, so that a test can compare the entry whole before and after a move; empty when
    // there is no file.
    std::string entry() const {
        std::ifstream in(autostartEntryPath(migrationEnvironment));
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    std::filesystem::path settingsPath() const { return settingsFilePath(migrationEnvironment); }

    QTemporaryDir home_;
};

TEST(ExecArgumentsTest, UndoesTheQuotingOfTheEntry) {
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"/usr/bin/sorviken", "--background"},
          {"/opt/my apps/sorviken", "--hotkey", "Ctrl+Shift+K"},
          {"/opt/a\\b \"c\"/sorviken", "--hotkey=100%", "$HOME"}}) {
        std::string exec;
        for (const auto& argument : command) {
            exec += (exec.empty() ? "" : " ") + quoteExecArgument(argument);
        }
        EXPECT_EQ(execArguments(exec), command) << exec;
    }
    // A quote that is never closed gives no arguments at all, not the part read so far.
    EXPECT_TRUE(execArguments("\"unterminated --background").empty());
}

TEST_F(AutostartMigrationTest, MovesAnOldEntrysOptionsIntoTheSettingsAndDropsThem) {
    writeEntry({"/usr/bin/sorviken", "--background", "--hotkey", "Ctrl+Shift+K", "--eng-rus",
                "--no-layout-switch"});
    const std::string said =
        moveAutostartOptionsToSettings(migrationEnvironment, "/usr/bin/sorviken");
    EXPECT_NE(said.find("kept in"), std::string::npos) << said;
    const SettingsRead read = readSettings(settingsPath());
    EXPECT_EQ(read.settings.hotkey, "Ctrl+Shift+K");
    // Any explicit direction turns the automatic one off, so --eng-rus changes two settings.
    EXPECT_FALSE(read.settings.automatic);
    EXPECT_EQ(read.settings.direction, Direction::EngRus);
    EXPECT_FALSE(read.settings.switchLayout);
    // The line breaks on both sides pin the whole line: an option left behind after --background
    // would fail here.
    EXPECT_NE(entry().find("\nExec=/usr/bin/sorviken --background\n"), std::string::npos)
        << entry();
    // Done once: the entry has no options left to move.
    EXPECT_EQ(moveAutostartOptionsToSettings(migrationEnvironment, "/usr/bin/sorviken"), "");
}

// The file wins key by key: its hotkey F9 stays, while the direction, which it doesn't mention,
// still comes from the entry.
TEST_F(AutostartMigrationTest, TheSettingsFileKeepsWhatItSaysAlready) {
    std::filesystem::create_directories(settingsPath().parent_path());
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // move reads it.
    std::ofstream(settingsPath()) << "[General]\nhotkey=F9\n";
    writeEntry({"/usr/bin/sorviken", "--background", "--hotkey", "Ctrl+Shift+K", "--rus-eng"});
    moveAutostartOptionsToSettings(migrationEnvironment, "/usr/bin/sorviken");
    const SettingsRead read = readSettings(settingsPath());
    EXPECT_EQ(read.settings.hotkey, "F9");
    EXPECT_EQ(read.settings.direction, Direction::RusEng);
}

TEST_F(AutostartMigrationTest, LeavesAPlainEntryAndNoEntryAlone) {
    EXPECT_EQ(moveAutostartOptionsToSettings(migrationEnvironment, "/usr/bin/sorviken"), "");
    writeEntry({"/usr/bin/sorviken", "--background"});
    const std::string before = entry();
    EXPECT_EQ(moveAutostartOptionsToSettings(migrationEnvironment, "/usr/bin/sorviken"), "");
    EXPECT_EQ(entry(), before);
    EXPECT_FALSE(std::filesystem::exists(settingsPath()));
}

TEST_F(AutostartMigrationTest, ASettingsFileThatCannotBeReadLeavesTheEntryAsItWas) {
    // A directory made at the settings file's own path can't be read as a file, which forces the
    // failure.
    std::filesystem::create_directories(settingsPath());
    writeEntry({"/usr/bin/sorviken", "--background", "--hotkey", "F9"});
    const std::string before = entry();
    const std::string said =
        moveAutostartOptionsToSettings(migrationEnvironment, "/usr/bin/sorviken");
    EXPECT_NE(said.find("could not be moved"), std::string::npos) << said;
    // The options are held nowhere else after a failed move, so the entry must keep them.
    EXPECT_EQ(entry(), before);
}

} // namespace
} // namespace sorviken::desktop
