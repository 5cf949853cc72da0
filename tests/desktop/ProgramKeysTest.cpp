/*
 * Checks which keys are used to copy and paste in a program: the lookup by instance name and
 * class, the reader of the user's list, and the table that joins that list with the built-in one.
 * The lookup falls back to Ctrl+C and Ctrl+V when no entry matches. The table tests point
 * XDG_CONFIG_HOME at a temporary folder through a map at namespace scope, so the folder must be
 * set up before the table is asked for. Most expectations compare the text made by described.
 */
#include "ProgramKeys.h"

#include "ApplicationIdentity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

namespace sorviken::desktop {
namespace {

// A text that does not parse makes value() throw, so a mistyped key fails the test instead of
// being compared.
Hotkey key(const char* text) {
    return parseHotkey(text).hotkey.value();
}

// The keys in a form that tests compare and print whole.
std::string described(const ProgramKeys& keys) {
    // The flags are added only when set and always in this order, so expected strings must follow
    // it: "cuts", then "copies-line", then "cut-before-paste=". The optional cut key is read only
    // after it was found to be set.
    return keys.copy.text + " " + keys.paste.text + (keys.cuts ? " cuts" : "") +
           (keys.copiesLineWithoutSelection ? " copies-line" : "") +
           (keys.cutBeforePaste ? " cut-before-paste=" + keys.cutBeforePaste->text : "");
}

TEST(ProgramKeysTest, TheBuiltInTableKnowsEmacsAndTheKdeEditors) {
    struct Case {
        std::string instance, className;
        std::string keys;
    };
    // The row with no instance and the class "EMACS" shows that the class alone is enough and that
    // case is ignored. A row with both names empty must not match an entry by accident, but get
    // the default keys.
    const Case cases[] = {
        {"emacs", "Emacs", "Alt+W Shift+Insert copies-line cut-before-paste=Shift+Delete"},
        // Started under another name, Emacs keeps its class.
        {"emacs-gtk", "Emacs", "Alt+W Shift+Insert copies-line cut-before-paste=Shift+Delete"},
        {"kwrite", "kwrite", "Ctrl+C Ctrl+V copies-line"},
        {"kate", "org.kde.kate", "Ctrl+C Ctrl+V copies-line"},
        {"kdevelop", "KDevelop", "Ctrl+C Ctrl+V copies-line"},
        {"", "EMACS", "Alt+W Shift+Insert copies-line cut-before-paste=Shift+Delete"},
        {"mousepad", "Mousepad", "Ctrl+C Ctrl+V"},
        // Names are matched whole, not as parts.
        {"emacsclient-notes", "Emacsish", "Ctrl+C Ctrl+V"},
        {"", "", "Ctrl+C Ctrl+V"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(described(programKeysFor(c.instance, c.className, builtInProgramKeys())), c.keys)
            << c.instance << " / " << c.className;
    }
}

TEST(ProgramKeysTest, UnknownProgramsCopyWithCtrlCAndPasteWithCtrlV) {
    const auto keys = programKeysFor("featherpad", "FeatherPad", builtInProgramKeys());
    EXPECT_EQ(keys.copy, key("Ctrl+C"));
    EXPECT_EQ(keys.paste, key("Ctrl+V"));
    EXPECT_FALSE(keys.cuts);
    EXPECT_FALSE(keys.copiesLineWithoutSelection);
    // The chords are those sent to the program: the letter's key with Control.
    EXPECT_EQ(keys.copy.keysym, static_cast<std::uint32_t>('c'));
    // Compared as a whole, not as a bit: a further modifier such as Shift would fail here.
    EXPECT_EQ(keys.copy.modifiers, kControlModifier);
}

TEST(ProgramKeysListTest, ReadsOneProgramALine) {
    std::vector<std::string> problems;
    // Seven lines make five entries, as the comment line and the empty one give none and count as
    // no problem. The rest vary the form: runs of spaces, tabs, a comment after the keys, two
    // flags on one line and a line ending in CRLF.
    const auto entries = readProgramKeysList("# my programs\n"
                                             "Emacs  Shift+Delete  Shift+Insert  cuts\n"
                                             "\n"
                                             "kwrite\tCtrl+C\tCtrl+V\tcopies-line # smart copy\n"
                                             "geany Ctrl+Insert Shift+Insert cuts copies-line\n"
                                             "xedit Ctrl+Shift+C Ctrl+Shift+V\r\n"
                                             "vile Alt+W Ctrl+Y cut-before-paste=Ctrl+W\n",
                                             problems);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    ASSERT_EQ(entries.size(), 5U);
    EXPECT_EQ(entries[0].windowClass, "Emacs");
    EXPECT_EQ(described(entries[0].keys), "Shift+Delete Shift+Insert cuts");
    EXPECT_EQ(entries[0].keys.copy, key("Shift+Delete"));
    EXPECT_EQ(entries[0].keys.paste, key("Shift+Insert"));
    EXPECT_EQ(entries[1].windowClass, "kwrite");
    EXPECT_EQ(described(entries[1].keys), "Ctrl+C Ctrl+V copies-line");
    EXPECT_EQ(described(entries[2].keys), "Ctrl+Insert Shift+Insert cuts copies-line");
    EXPECT_EQ(entries[3].windowClass, "xedit");
    // This line ended in CRLF. That no problem was reported for it shows that the carriage return
    // was not taken as part of the paste key.
    EXPECT_EQ(entries[3].keys.copy, key("Ctrl+Shift+C"));
    EXPECT_EQ(described(entries[4].keys), "Alt+W Ctrl+Y cut-before-paste=Ctrl+W");
}

TEST(ProgramKeysListTest, ABadLineIsSkippedWithItsNumberAndReason) {
    struct Case {
        const char* line;
        const char* problem; // a part of the problem reported
    };
    const Case cases[] = {
        {"Emacs", "expected a window class, a copy key and a paste key"},
        {"Emacs Shift+Delete", "expected a window class, a copy key and a paste key"},
        {"Emacs Shift+Dlete Shift+Insert", "copy key 'Shift+Dlete'"},
        {"Emacs Shift+Delete Ctrl+", "paste key 'Ctrl+'"},
        {"Emacs Shift+Delete Shift+Insert cut", "unknown word 'cut'"},
        {"Emacs Alt+W Shift+Insert cut-before-paste=", "cut key"},
        {"Emacs Alt+W Shift+Insert cut-before-paste=Shift+Dlete", "cut key 'Shift+Dlete'"},
        {"Emacs Ctrl+C Ctrl+C", "the copy key and the paste key are the same"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> problems;
        // The case stands on the third line, after a good one and an empty one. The number
        // reported must therefore count empty lines too: counting entries alone would give 2.
        const auto text = std::string("good Ctrl+C Ctrl+V\n\n") + c.line + "\nalso-good F1 F2\n";
        const auto entries = readProgramKeysList(text, problems);
        ASSERT_EQ(problems.size(), 1U) << c.line;
        EXPECT_EQ(problems[0].rfind("line 3: ", 0), 0U) << problems[0];
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
        // The lines around it are kept.
        ASSERT_EQ(entries.size(), 2U) << c.line;
        EXPECT_EQ(entries[0].windowClass, "good");
        EXPECT_EQ(entries[1].windowClass, "also-good");
    }
}

// At namespace scope because the lookup below is a plain function and can carry no state of its
// own. SetUp replaces the whole map, so nothing is left over from the test before.
std::map<std::string, std::string> testEnvironment;
// Answers as getenv does, with null for a name that is not set. The pointer leads into the map and
// holds only until that entry changes.
const char* fromTestEnvironment(const char* name) {
    const auto found = testEnvironment.find(name);
    return found == testEnvironment.end() ? nullptr : found->second.c_str();
}

class ProgramKeysTableTest : public ::testing::Test {
protected:
    // The process id keeps test programs that run at the same time apart, and remove_all clears
    // what an earlier run with the same id may have left. The folder is not created here: the test
    // without a user list relies on its absence.
    void SetUp() override {
        config_ = std::filesystem::temp_directory_path() /
                  ("sorviken-keys-" + std::to_string(::getpid()));
        std::filesystem::remove_all(config_);
        testEnvironment = {{"XDG_CONFIG_HOME", config_.string()}};
    }
    void TearDown() override { std::filesystem::remove_all(config_); }

    // Creates the folder first, since a stream does not create missing folders. The temporary
    // stream is closed at the end of the statement, so the list is complete on disk before the
    // table is read. A second call replaces the list.
    void writeKeys(const std::string& text) {
        std::filesystem::create_directories(config_ / kApplicationId);
        std::ofstream(userProgramKeysPath(fromTestEnvironment)) << text;
    }

    std::filesystem::path config_;
};

TEST_F(ProgramKeysTableTest, WithoutAUserListIsTheBuiltInTable) {
    // Nothing has been written yet: the path is worked out whether or not the file exists.
    EXPECT_EQ(userProgramKeysPath(fromTestEnvironment), config_ / kApplicationId / "keys");
    const auto table = programKeysTable(fromTestEnvironment);
    EXPECT_EQ(table.size(), builtInProgramKeys().size());
    EXPECT_EQ(described(programKeysFor("emacs", "Emacs", table)),
              "Alt+W Shift+Insert copies-line cut-before-paste=Shift+Delete");
}

TEST_F(ProgramKeysTableTest, TheUsersLinesExtendAndOverrideTheBuiltInOnes) {
    writeKeys("emacs Ctrl+Insert Shift+Insert\n" // by its instance name, in other case
              "geany Ctrl+Insert Shift+Insert\n"
              "Geany Ctrl+C Ctrl+V copies-line\n" // a later line overrides an earlier one
              "kwrite Ctrl+C Ctrl+V\n");
    const auto table = programKeysTable(fromTestEnvironment);
    // The user's entry replaces the built-in one whole. Emacs loses "copies-line" and its cut key
    // here, because the user's line does not name them.
    EXPECT_EQ(described(programKeysFor("emacs", "Emacs", table)), "Ctrl+Insert Shift+Insert");
    EXPECT_EQ(described(programKeysFor("geany", "Geany", table)), "Ctrl+C Ctrl+V copies-line");
    EXPECT_EQ(described(programKeysFor("kwrite", "kwrite", table)), "Ctrl+C Ctrl+V");
    // What the user left alone stays as built in.
    EXPECT_EQ(described(programKeysFor("kate", "kate", table)), "Ctrl+C Ctrl+V copies-line");
}

TEST_F(ProgramKeysTableTest, BadLinesAreWarnedAboutOnceAndTheRestIsKept) {
    writeKeys("geany Ctrl+Insert\n"
              "leafpad Ctrl+Insert Shift+Insert cuts\n");
    const auto path = userProgramKeysPath(fromTestEnvironment).string();
    ::testing::internal::CaptureStderr();
    // The result is dropped on purpose: this call gives the warning, and the next one meets the
    // same bad line and must stay silent. Both have to run while stderr is captured.
    programKeysTable(fromTestEnvironment);
    const auto table = programKeysTable(fromTestEnvironment);
    const auto warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(warnings, "sorviken: " + path +
                            ", line 1: expected a window class, a copy key and a paste key; "
                            "the line is skipped\n");
    EXPECT_EQ(described(programKeysFor("leafpad", "Leafpad", table)),
              "Ctrl+Insert Shift+Insert cuts");
    // The skipped line leaves no half-filled entry behind, so geany gets the default keys.
    EXPECT_EQ(described(programKeysFor("geany", "Geany", table)), "Ctrl+C Ctrl+V");
}

TEST_F(ProgramKeysTableTest, AListThatIsNoRegularFileLeavesTheBuiltInTable) {
    // Makes a folder at the very path of the list, so that something exists there but cannot be
    // read as a list.
    std::filesystem::create_directories(userProgramKeysPath(fromTestEnvironment));
    ::testing::internal::CaptureStderr();
    const auto table = programKeysTable(fromTestEnvironment);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "sorviken: ignoring " + userProgramKeysPath(fromTestEnvironment).string() +
                  ": not a regular file\n");
    EXPECT_EQ(table.size(), builtInProgramKeys().size());
}

} // namespace
} // namespace sorviken::desktop
