/*
 * Checks the message given when KWin has refused interfaces to the program. Each case writes one
 * desktop entry into a scratch folder, passes that folder to kwinRefusalMessage with the program's
 * real path, and looks for parts of text that must or must not appear. The cases cover an entry
 * that lists everything, one that lacks something, and entries that do not count as the program's
 * own.
 */
#include "KWinDesktopEntry.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace sorviken::desktop::wayland {
namespace {

namespace fs = std::filesystem;

// The order matters: the cases expect missing names joined by commas in this order.
const std::vector<std::string> kRefused = {"org_kde_kwin_fake_input",
                                           "org_kde_plasma_window_management"};

// told and notTold hold fragments of the message, looked for one by one, so their order in it is
// not checked.
struct EntryCase {
    const char* what;
    std::string entry; // the file's text; @EXE@ stands for the program's path
    std::vector<std::string> told;
    std::vector<std::string> notTold;
};

class KWinDesktopEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(KWinDesktopEntryTest, TellsWhatTheInstalledEntriesLack) {
    // Removes the whole tree when the test ends, also after a failed assertion.
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const fs::path root = scratch.path().toStdString();
    // The program, reached through a link as an installed one may be.
    fs::create_directories(root / "bin");
    std::ofstream(root / "bin" / "sorviken") << "#!/bin/sh\n";
    fs::create_symlink(root / "bin" / "sorviken", root / "bin" / "link");
    // Resolved to the real file, while the entries below name the link: the two match only if the
    // link is followed.
    const std::string executable = fs::canonical(root / "bin" / "sorviken").string();
    const fs::path folder = root / "applications";
    fs::create_directories(folder / "nested");
    std::string text = GetParam().entry;
    // An entry may hold the mark more than once or, like the bare name, not at all; then the text
    // stays as it is.
    for (auto at = text.find("@EXE@"); at != std::string::npos; at = text.find("@EXE@")) {
        text.replace(at, 5, (root / "bin" / "link").string());
    }
    // The unnamed stream closes at the end of this statement, so the entry is on disk before it is
    // searched for. It lies in a subfolder, which the search has to enter.
    std::ofstream(folder / "nested" / "fix.desktop") << text;

    // The first folder does not exist, and the entry in the second must still be found.
    const std::string message =
        kwinRefusalMessage(kRefused, executable, {(root / "missing").string(), folder.string()});
    EXPECT_NE(message.find(executable), std::string::npos) << message;
    EXPECT_TRUE(message.ends_with("nothing was changed")) << message;
    for (const auto& part : GetParam().told) {
        EXPECT_NE(message.find(part), std::string::npos) << part << " in: " << message;
    }
    for (const auto& part : GetParam().notTold) {
        EXPECT_EQ(message.find(part), std::string::npos) << part << " in: " << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, KWinDesktopEntryTest,
    ::testing::Values(
        EntryCase{"both listed",
                  "[Desktop Entry]\nType=Application\nExec=@EXE@ --fix-selection\n"
                  "X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input,"
                  "org_kde_plasma_window_management\n",
                  {"fix.desktop lists them, yet KWin refused them"},
                  {"does not list", "no desktop entry does"}},
        EntryCase{"one lacking",
                  "[Desktop Entry]\nExec=\"@EXE@\" --fix-selection\n"
                  "X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n",
                  {"does not list org_kde_plasma_window_management in X-KDE-Wayland-Interfaces"},
                  {"no desktop entry does", "does not list org_kde_kwin_fake_input"}},
        EntryCase{"none listed, in another group",
                  "[Desktop Entry]\nExec=@EXE@\n[Desktop Action x]\n"
                  "X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n",
                  {"does not list org_kde_kwin_fake_input,org_kde_plasma_window_management"},
                  {}},
        // KWin does not search PATH.
        EntryCase{"a bare name",
                  "[Desktop Entry]\nExec=sorviken --fix-selection\n"
                  "X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n",
                  {"no desktop entry does", "Exec=", "--fix-selection",
                   "X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input,"
                   "org_kde_plasma_window_management"},
                  {"does not list"}},
        EntryCase{"another program",
                  "[Desktop Entry]\nExec=/usr/bin/true\n"
                  "X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n",
                  {"no desktop entry does"},
                  {"does not list", "fix.desktop"}}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& c : name) {
            // Test names may hold only letters, digits and underscores, so "a bare name" becomes
            // "a_bare_name". The cast is needed because isalnum is undefined for negative values.
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

} // namespace
} // namespace sorviken::desktop::wayland
