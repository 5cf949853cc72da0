/*
 * Checks which windows count as terminals and which key pastes into them. Both questions are
 * answered from the two names of a window's class, first against built-in knowledge and then with
 * a list the user can add. The list tests create a temporary configuration folder, point
 * XDG_CONFIG_HOME at it through a fake environment and load it with terminalClasses().
 */
#include "TerminalClasses.h"

#include "ApplicationIdentity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace sorviken::desktop {
namespace {

TEST(TerminalMatchTest, EitherNameOfWmClassMatchesIgnoringCase) {
    const auto& classes = builtInTerminalClasses();
    struct Case {
        std::string instance, className;
        bool terminal;
    };
    const Case cases[] = {
        {"xterm", "XTerm", true},
        {"gnome-terminal-server", "Gnome-terminal", true},
        {"konsole", "konsole", true},
        {"xfce4-terminal", "Xfce4-terminal", true},
        {"Alacritty", "Alacritty", true},
        {"kitty", "", true},
        {"", "URxvt", true},
        {"mousepad", "Mousepad", false},
        {"featherpad", "FeatherPad", false},
        // Names are matched whole, not as parts.
        {"xterminal-notes", "XTermNotes", false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        // One matching name is enough and the other may be empty: "kitty" matches as an instance
        // and "URxvt" as a class. Two empty names match nothing.
        EXPECT_EQ(isTerminal(c.instance, c.className, classes), c.terminal)
            << c.instance << " / " << c.className;
    }
}

TEST(TerminalPasteKeyTest, ShiftInsertInTheTerminalsOfXtermsLine) {
    struct Case {
        std::string instance, className;
        std::string key;
    };
    const Case cases[] = {
        {"xterm", "XTerm", "Shift+Insert"},
        {"uxterm", "UXTerm", "Shift+Insert"},
        {"urxvt", "URxvt", "Shift+Insert"},
        {"rxvt", "Rxvt", "Shift+Insert"},
        {"st-256color", "St", "Shift+Insert"},
        {"aterm", "aterm", "Shift+Insert"},
        {"Eterm", "Eterm", "Shift+Insert"},
        // xterm started with -name keeps its class.
        {"my-notes", "XTerm", "Shift+Insert"},
        {"gnome-terminal-server", "Gnome-terminal", "Ctrl+Shift+V"},
        {"konsole", "konsole", "Ctrl+Shift+V"},
        {"kitty", "kitty", "Ctrl+Shift+V"},
        {"", "", "Ctrl+Shift+V"},
    };
    for (const auto& c : cases) {
        // No list is passed here, so this choice does not depend on what the user added. Names
        // outside xterm's line get Ctrl+Shift+V, and so do two empty ones.
        EXPECT_EQ(terminalPasteKey(c.instance, c.className), c.key)
            << c.instance << " / " << c.className;
    }
}

TEST(TerminalListTest, ReadsOneClassALineWithCommentsAndBlanks) {
    // Spaces around a name, a comment after it and the carriage return of a Windows line ending
    // are all stripped, so five lines leave two bare names.
    EXPECT_EQ(readTerminalList("# my terminals\n\n  Hyper  \nwezterm # the GPU one\r\n#x\n"),
              (std::vector<std::string>{"Hyper", "wezterm"}));
    EXPECT_TRUE(readTerminalList("").empty());
}

// Shared by the tests below, each of which assigns it before use. The lookup is a plain function
// and cannot capture a local map.
std::map<std::string, std::string> testEnvironment;
const char* fromTestEnvironment(const char* name) {
    const auto found = testEnvironment.find(name);
    return found == testEnvironment.end() ? nullptr : found->second.c_str();
}

TEST(TerminalListTest, TheUsersListExtendsTheBuiltInOne) {
    const auto config = std::filesystem::temp_directory_path() /
                        ("sorviken-terminals-" + std::to_string(::getpid()));
    testEnvironment = {{"XDG_CONFIG_HOME", config.string()}};
    // Nothing has been created under the configuration folder yet, so a missing list means the
    // built-in one, unchanged.
    EXPECT_EQ(terminalClasses(fromTestEnvironment), builtInTerminalClasses());

    std::filesystem::create_directories(config / kApplicationId);
    EXPECT_EQ(userTerminalListPath(fromTestEnvironment), config / kApplicationId / "terminals");
    // The temporary stream closes at the end of this statement, so the list is complete before it
    // is loaded.
    std::ofstream(userTerminalListPath(fromTestEnvironment)) << "Hyper\n";
    const auto classes = terminalClasses(fromTestEnvironment);
    EXPECT_TRUE(isTerminal("hyper", "Hyper", classes));
    // A name from the built-in list still matches, so the user's list adds to it and does not
    // replace it.
    EXPECT_TRUE(isTerminal("xterm", "XTerm", classes));
    std::filesystem::remove_all(config);
}

TEST(TerminalListTest, AListThatIsNoRegularFileIsWarnedAboutOnceAndLeftOut) {
    const auto config = std::filesystem::temp_directory_path() /
                        ("sorviken-terminals-pipe-" + std::to_string(::getpid()));
    testEnvironment = {{"XDG_CONFIG_HOME", config.string()}};
    std::filesystem::create_directories(config / kApplicationId);
    const auto list = userTerminalListPath(fromTestEnvironment);
    // Opening a pipe for reading normally blocks until someone opens it for writing. Code that
    // opened the list before looking at its type would hang here, not merely fail.
    ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(terminalClasses(fromTestEnvironment), builtInTerminalClasses());
    // The second load must give the same result without a second warning; the exact comparison of
    // the captured text would catch a repeat.
    EXPECT_EQ(terminalClasses(fromTestEnvironment), builtInTerminalClasses());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "sorviken: ignoring " + list.string() + ": not a regular file\n");
    std::filesystem::remove_all(config);
}

} // namespace
} // namespace sorviken::desktop
