/*
 * Checks how a user's list file is read and how its text is split into numbered lines. Reading
 * gives the text, or nothing together with a warning that names the path and the reason; a missing
 * file gives nothing and no warning. The file tests work in a scratch folder that is made anew for
 * each of them, while splitting is tested on plain strings.
 */
#include "UserList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace sorviken::desktop {
namespace {

class UserListFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart; what an aborted run with the same id left is
        // cleared first.
        folder_ = std::filesystem::temp_directory_path() /
                  ("sorviken-user-list-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        list_ = folder_ / "terminals";
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // The temporary stream closes at the end of the statement, so the bytes are on file before the
    // test reads them.
    void writeList(const std::string& text) { std::ofstream(list_, std::ios::binary) << text; }

    std::filesystem::path folder_;
    std::filesystem::path list_;
};

TEST_F(UserListFileTest, ReadsARegularFileOrALinkToOne) {
    writeList("Hyper\nwezterm\n");
    // Not empty at first, to show that a successful read clears an old warning.
    std::string warning = "left from before";
    EXPECT_EQ(readUserListFile(list_, warning), "Hyper\nwezterm\n");
    EXPECT_EQ(warning, "");

    const auto link = folder_ / "link";
    std::filesystem::create_symlink(list_, link);
    EXPECT_EQ(readUserListFile(link, warning), "Hyper\nwezterm\n");
    EXPECT_EQ(warning, "");
}

TEST_F(UserListFileTest, NoFileIsNoListAndNoWarning) {
    std::string warning;
    EXPECT_EQ(readUserListFile(list_, warning), std::nullopt);
    EXPECT_EQ(warning, "");
}

TEST_F(UserListFileTest, AFileOfUpTo1MbIsReadWhole) {
    // Exactly the limit is still accepted; one byte more is refused in the next test.
    writeList(std::string(kMaxUserListBytes, 'x'));
    std::string warning;
    const auto text = readUserListFile(list_, warning);
    ASSERT_TRUE(text.has_value()) << warning;
    EXPECT_EQ(text->size(), kMaxUserListBytes);
}

TEST_F(UserListFileTest, WhatIsNoRegularFileOrTooLargeIsIgnoredWithAWarning) {
    struct Case {
        const char* what;
        // Puts the case's object at list_, which the loop has emptied before.
        std::function<void()> make;
        const char* reason;
    };
    const Case cases[] = {
        // Reading a pipe waits for a writer, for ever.
        {"pipe", [&] { ASSERT_EQ(::mkfifo(list_.c_str(), 0600), 0); }, "not a regular file"},
        // Reading /dev/zero never ends.
        {"link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", list_); },
         "not a regular file"},
        {"folder", [&] { std::filesystem::create_directory(list_); }, "not a regular file"},
        {"too large", [&] { writeList(std::string(kMaxUserListBytes + 1, 'x')); },
         "larger than 1 MB"},
    };
    for (const auto& c : cases) {
        // Removes a folder or a pipe as well as a file, and of a link only the link, not
        // /dev/zero.
        std::filesystem::remove_all(list_);
        c.make();
        std::string warning;
        EXPECT_EQ(readUserListFile(list_, warning), std::nullopt) << c.what;
        EXPECT_EQ(warning, "ignoring " + list_.string() + ": " + c.reason) << c.what;
    }
}

TEST_F(UserListFileTest, AnUnreadableFileIsIgnoredWithTheReason) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads any file whatever its mode";
    }
    writeList("Hyper\n");
    // TearDown can still delete the file, since that takes rights on the folder and not on the
    // file.
    std::filesystem::permissions(list_, std::filesystem::perms::none);
    std::string warning;
    EXPECT_EQ(readUserListFile(list_, warning), std::nullopt);
    EXPECT_EQ(warning, "ignoring " + list_.string() + ": Permission denied");
}

TEST(UserListLinesTest, KeepsWhatLinesHoldWithTheirNumbers) {
    const auto lines =
        userListLines("# a comment\n\n  Hyper  \nwezterm # the GPU one\r\nC#\n\t#x\nlast");
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(lines[0].number, 3);
    EXPECT_EQ(lines[0].text, "Hyper");
    EXPECT_EQ(lines[1].number, 4);
    EXPECT_EQ(lines[1].text, "wezterm");
    // '#' inside a word starts no comment: keys such as Ctrl+# stay whole.
    EXPECT_EQ(lines[2].number, 5);
    EXPECT_EQ(lines[2].text, "C#");
    EXPECT_EQ(lines[3].number, 7);
    EXPECT_EQ(lines[3].text, "last");
    EXPECT_TRUE(userListLines("").empty());
    EXPECT_TRUE(userListLines("\n \n# only\n").empty());
}

} // namespace
} // namespace sorviken::desktop
