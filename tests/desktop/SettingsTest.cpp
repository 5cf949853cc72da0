/*
 * Checks how the desktop settings are read from a file, written back and combined with the command
 * line. The fixture gives its tests a scratch folder and a path in it: a test puts raw text there,
 * calls readSettings or writeSettings, and looks at the values, the warnings and the mark that the
 * file must not be written. The tests of SettingsChoicesTest touch no file and build their
 * settings in memory, since merging, excluding programs and spelling directions work on values
 * alone.
 */
#include "Settings.h"

#include <gtest/gtest.h>

#include "Hotkey.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace sorviken::desktop {
namespace {

// file_ is just a path after SetUp; nothing exists there until a test writes it, which the test
// without a file relies on.
class SettingsTest : public ::testing::Test {
protected:
    // The process id keeps test runs that go on at the same time apart. Tests within one process
    // share the folder name, so it is emptied here first, which also clears what an aborted run
    // with the same id left.
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("sorviken-settings-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        file_ = folder_ / "settings.conf";
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Replaces the whole file. The stream is a temporary, so it is flushed and closed at the end
    // of the statement, before a test goes on to read the file.
    void write(const std::string& text) { std::ofstream(file_, std::ios::binary) << text; }
    // Gives the file byte for byte, or an empty string when it cannot be opened.
    std::string text() const {
        std::ifstream in(file_, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    std::filesystem::path folder_;
    std::filesystem::path file_;
};

// Puts each warning on a line of its own for a failure message; no warnings give an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) {
        all += line + "\n";
    }
    return all;
}

TEST_F(SettingsTest, NoFileGivesTheDefaultsWithoutAWarning) {
    const SettingsRead read = readSettings(file_);
    EXPECT_EQ(read.settings, DesktopSettings{});
    EXPECT_TRUE(read.warnings.empty()) << joined(read.warnings);
    // A text here marks a file that writeSettings refuses to replace. A missing file is no such
    // case: it may be created.
    EXPECT_EQ(read.notWritable, "");
    EXPECT_EQ(read.settings.hotkey, "Pause");
    EXPECT_TRUE(read.settings.automatic);
    EXPECT_TRUE(read.settings.switchLayout);
    EXPECT_FALSE(read.settings.notifyAfterFix);
}

TEST_F(SettingsTest, ReadsEveryChoice) {
    write("[General]\nhotkey=Ctrl+Shift+K\ndirection=rus-eng\nswitch-layout=false\n"
          "notify=true\nexcluded-programs=xterm, Steam\n");
    const SettingsRead read = readSettings(file_);
    EXPECT_TRUE(read.warnings.empty()) << joined(read.warnings);
    EXPECT_EQ(read.settings.hotkey, "Ctrl+Shift+K");
    // One key fills two fields: rus-eng sets the direction and also turns automatic off, which is
    // on by default.
    EXPECT_FALSE(read.settings.automatic);
    EXPECT_EQ(read.settings.direction, Direction::RusEng);
    EXPECT_FALSE(read.settings.switchLayout);
    EXPECT_TRUE(read.settings.notifyAfterFix);
    // The list is split at the comma and the space after it is dropped, while the case of "Steam"
    // is kept.
    EXPECT_EQ(read.settings.excludedPrograms, (std::vector<std::string>{"xterm", "Steam"}));
}

// Each bad value is warned about, naming the file and the key, and only
// that one takes its default.
TEST_F(SettingsTest, ABadValueGetsAWarningAndTheDefault) {
    struct Case {
        std::string line;
        std::string warned;
    };
    // Each warned text is the start of the warning after the path. It shows the value as parsed,
    // not as typed: "F1, F2" is read as a list and comes back as "F1,F2", and the quoted \t comes
    // back as a real tab.
    const Case cases[] = {
        {"hotkey=Ctrl+", "hotkey=Ctrl+"},
        {"hotkey=Ctrl+C", "hotkey=Ctrl+C: "},
        {"hotkey=Shift", "hotkey=Shift"},
        {"hotkey=F1, F2", "hotkey=F1,F2: not one key"},
        {"direction=sideways", "direction=sideways: not one of auto"},
        {"direction=", "direction=: not one of"},
        {"switch-layout=maybe", "switch-layout=maybe: not true or false"},
        {"notify=2", "notify=2: not true or false"},
        {"excluded-programs=\"a\\tb\"", "excluded-programs=a\tb: not a program's"},
    };
    for (const Case& c : cases) {
        // The good line before the bad one shows that a bad value does not discard the rest of the
        // file.
        write("[General]\nswitch-layout=false\n" + c.line + "\n");
        const SettingsRead read = readSettings(file_);
        // Has to stop the test on failure, as front() below needs a warning to be there.
        ASSERT_EQ(read.warnings.size(), 1u) << c.line << "\n" << joined(read.warnings);
        const std::string& warning = read.warnings.front();
        EXPECT_NE(warning.find(file_.string() + ": " + c.warned), std::string::npos)
            << c.line << " -> " << warning;
        EXPECT_NE(warning.find("the default is used"), std::string::npos) << warning;
        DesktopSettings expected;
        // For switch-layout=maybe the key stands twice in the file. The later line counts, and as
        // it is bad the field takes its default, true. In the other cases the first line's false
        // stays.
        expected.switchLayout = c.line.starts_with("switch-layout") ? true : false;
        EXPECT_EQ(read.settings, expected) << c.line;
        EXPECT_EQ(read.notWritable, "") << c.line;
    }
}

// What is no settings file at all is warned about and neither read nor
// written over.
TEST_F(SettingsTest, AFileThatIsNoSettingsFileGetsTheDefaultsAndIsKept) {
    struct Case {
        std::string name;
        std::function<bool(const std::filesystem::path&)> make;
        std::string warned;
    };
    // Each entry makes one kind of thing at the settings path and reports whether that worked. The
    // huge file is 2 << 20 = 2097152 bytes, twice the 1 MB limit, so its size alone has to be
    // enough to refuse it.
    const Case cases[] = {
        {"a pipe", [](const auto& path) { return ::mkfifo(path.c_str(), 0600) == 0; },
         "not a regular file"},
        {"a folder", [](const auto& path) { return std::filesystem::create_directory(path); },
         "not a regular file"},
        {"a huge file",
         [](const auto& path) {
             std::ofstream(path, std::ios::binary) << std::string((2u << 20), '[');
             return true;
         },
         "larger than 1 MB"},
    };
    for (const Case& c : cases) {
        // The previous case left a pipe, a folder or a file at this path, and mkfifo and
        // create_directory need it to be free.
        std::filesystem::remove_all(file_);
        ASSERT_TRUE(c.make(file_)) << c.name;
        const SettingsRead read = readSettings(file_);
        EXPECT_EQ(read.settings, DesktopSettings{}) << c.name;
        ASSERT_EQ(read.warnings.size(), 1u) << c.name;
        EXPECT_NE(read.warnings.front().find(c.warned), std::string::npos)
            << c.name << ": " << read.warnings.front();
        // Reading and writing must agree: what the read marks as not writable, writeSettings
        // refuses too, with an error that tells the user what to do.
        EXPECT_NE(read.notWritable, "") << c.name;
        std::string error;
        EXPECT_FALSE(writeSettings(file_, DesktopSettings{}, error)) << c.name;
        EXPECT_NE(error.find("move it away"), std::string::npos) << error;
    }
}

TEST_F(SettingsTest, BinaryBytesNeverCrashAndGiveDefaultsOrWarnings) {
    std::string bytes;
    // 7919 is odd, so i * 7919 + 13 modulo 256 runs through all 256 byte values before it repeats:
    // 13, 252, 235 and so on, 16 rounds in 4096 bytes. The bytes are the same in every run, so a
    // failure can be repeated.
    for (int i = 0; i < 4096; ++i) {
        bytes += char((i * 7919 + 13) % 256);
    }
    write(bytes);
    const SettingsRead read = readSettings(file_);
    // Whatever the reader took of it, every value kept is a valid one.
    EXPECT_FALSE(parseHotkey(read.settings.hotkey).error.size() > 0);
    write(std::string("[General]\nhotkey=\0\xff\xfe", 17) + "\n");
    const SettingsRead withNul = readSettings(file_);
    EXPECT_EQ(withNul.settings.hotkey, "Pause");
    EXPECT_EQ(withNul.warnings.size(), 1u) << joined(withNul.warnings);
}

TEST_F(SettingsTest, WritingKeepsUnknownKeysAndGroupsAndReadsBack) {
    // Has one known key, one unknown key in the same group and one unknown group, so that
    // replacing the file with just the known settings would be noticed.
    write("[General]\nhotkey=F9\ncolour=blue\n\n[future]\nsound=chime\n");
    DesktopSettings settings;
    settings.hotkey = "Meta+F12";
    settings.automatic = false;
    settings.direction = Direction::EngRus;
    settings.notifyAfterFix = true;
    // A dot and a space inside a name must survive the list's spelling; the comparison after
    // reading back covers both.
    settings.excludedPrograms = {"xterm", "org.gnome.Terminal", "one more"};
    std::string error;
    ASSERT_TRUE(writeSettings(file_, settings, error)) << error;
    const std::string written = text();
    EXPECT_NE(written.find("colour=blue"), std::string::npos) << written;
    EXPECT_NE(written.find("[future]\nsound=chime"), std::string::npos) << written;
    // The two fields automatic = false and EngRus are written as one value.
    EXPECT_NE(written.find("direction=eng-rus"), std::string::npos) << written;
    const SettingsRead read = readSettings(file_);
    EXPECT_EQ(read.settings, settings) << written;
    EXPECT_TRUE(read.warnings.empty()) << joined(read.warnings);
}

TEST_F(SettingsTest, WritingMakesTheFolderAndLeavesNoTemporaryFile) {
    // Neither of the two folders above the file exists yet, so writeSettings has to create both.
    const auto nested = folder_ / "config" / "org.sorviken.sorviken" / "settings.conf";
    std::string error;
    ASSERT_TRUE(writeSettings(nested, DesktopSettings{}, error)) << error;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(nested.parent_path())) {
        names.push_back(entry.path().filename().string());
    }
    // Compares the whole listing, so anything else left beside the settings file fails the test.
    EXPECT_EQ(names, std::vector<std::string>{"settings.conf"});
}

TEST_F(SettingsTest, AFolderThatCannotBeWrittenFailsAndLeavesTheFile) {
    // Permission bits do not hold root back, so the write below would succeed and the test would
    // say nothing.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into any folder";
    }
    write("[General]\nhotkey=F9\n");
    // Read and search stay allowed but creating entries does not. The file's own mode is
    // untouched, so the failure comes from the folder.
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_read |
                                              std::filesystem::perms::owner_exec);
    DesktopSettings settings;
    settings.hotkey = "F10";
    std::string error;
    EXPECT_FALSE(writeSettings(file_, settings, error));
    // Comes before the remaining checks and TearDown, which could not remove the file from a
    // folder without write permission. The check above does not end the test on failure, so this
    // line is reached either way.
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
    EXPECT_NE(error, "");
    EXPECT_EQ(readSettings(file_).settings.hotkey, "F9");
}

TEST(SettingsChoicesTest, TheCommandLineOverridesTheFileForWhatItGave) {
    DesktopSettings file;
    file.hotkey = "F9";
    file.automatic = false;
    file.direction = Direction::RusEng;
    file.switchLayout = false;

    // Gives an action but no choices, so each value has to come from the file, even where it
    // differs from the default.
    const DesktopRequest none = readDesktopRequest({"--background"});
    const DesktopRequest fromFile = withSettings(none, file);
    EXPECT_EQ(fromFile.hotkey, "F9");
    EXPECT_FALSE(fromFile.automatic);
    EXPECT_EQ(fromFile.direction, Direction::RusEng);
    EXPECT_FALSE(fromFile.switchLayout);

    const DesktopRequest all =
        withSettings(readDesktopRequest({"--background", "--hotkey", "F2", "--auto"}), file);
    EXPECT_EQ(all.hotkey, "F2");
    EXPECT_TRUE(all.automatic);
    // The command line said nothing about the layout here, so the file's false stays although the
    // other two choices were overridden.
    EXPECT_FALSE(all.switchLayout);

    // The opposite direction: the file says true and the option says no, and the option wins.
    DesktopSettings switching = file;
    switching.switchLayout = true;
    EXPECT_FALSE(
        withSettings(readDesktopRequest({"--fix-selection", "--no-layout-switch"}), switching)
            .switchLayout);
}

TEST(SettingsChoicesTest, AnExcludedProgramIsKnownByEitherNameIgnoringCase) {
    DesktopSettings settings;
    settings.excludedPrograms = {"steam", "org.gnome.Terminal"};
    EXPECT_TRUE(isExcludedProgram(settings, "Steam", "steam"));
    // Only the second name matches, and only without regard to case: the list has
    // "org.gnome.Terminal".
    EXPECT_TRUE(isExcludedProgram(settings, "gnome-terminal-server", "org.gnome.terminal"));
    EXPECT_FALSE(isExcludedProgram(settings, "mousepad", "Mousepad"));
    // Names are compared whole; starting with the excluded "steam" is not enough.
    EXPECT_FALSE(isExcludedProgram(settings, "steamwebhelper", "steamwebhelper"));
}

TEST(SettingsChoicesTest, EveryDirectionIsSpelledAndReadBack) {
    for (const auto& [automatic, direction] :
         {std::pair{true, Direction::Full}, std::pair{false, Direction::Full},
          std::pair{false, Direction::EngRus}, std::pair{false, Direction::RusEng}}) {
        // Spells each pair and parses the spelling again, so the two functions are checked against
        // each other and no spelling is repeated here. Both halves of the pair have to survive.
        const auto read = directionOfSpelling(directionSpelling(automatic, direction));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->first, automatic);
        EXPECT_EQ(read->second, direction);
    }
}

} // namespace
} // namespace sorviken::desktop
