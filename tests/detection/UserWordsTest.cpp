// The user's own words: a word kept is never converted, a word known reads
// as a word of its language, in the plain judge and in the stream that
// remembers words alike; the lists are read by the rules of the other
// user lists, a refused one said and left out.

#include "UserWords.h"
#include "AutomaticDirection.h"
#include "UserListFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sorviken::detection {
namespace {

struct UserWordCase {
    const char* kept;
    const char* known;
    const char* typed;
    const char* withoutLists; // what the judge writes without the lists
    const char* withLists;
};

const UserWordCase kCases[] = {
    // A login that reads as a Russian word typed on the other layout.
    {"ghbdtn", "", "Мой логин ghbdtn", "Мой логин привет", "Мой логин ghbdtn"},
    // Whatever its capitals, and with the sentence's punctuation.
    {"GhbDtn\n", "", "Мой логин ghbdtn, пароль скрыт", "Мой логин привет, пароль скрыт",
     "Мой логин ghbdtn, пароль скрыт"},
    // Jargon the dictionaries lack, mistyped among Russian words.
    {"", "гугл", "Открой ueuk ctqxfc", "Открой ueuk сейчас", "Открой гугл сейчас"},
    // A comment and blanks around a word are no part of it.
    {"# logins\n  ghbdtn  # mine\n", "", "Мой логин ghbdtn", "Мой логин привет",
     "Мой логин ghbdtn"},
};

TEST(UserWords, KeptWordsStayAndKnownWordsRead) {
    for (const UserWordCase& c : kCases) {
        UserWords words;
        words.addKept(c.kept);
        words.addKnown(c.known);
        EXPECT_EQ(convertAutomatically(c.typed), c.withoutLists) << c.typed;
        EXPECT_EQ(convertAutomatically(c.typed, &words), c.withLists) << c.typed;
        // The second line is judged from the words remembered.
        const std::string twice = std::string(c.typed) + "\n" + c.typed + "\n";
        EXPECT_EQ(convertAutomatically(twice, &words),
                  std::string(c.withLists) + "\n" + c.withLists + "\n")
            << c.typed;
        EXPECT_EQ(anyWordMistyped(c.typed, &words),
                  std::string(c.withLists) != std::string(c.typed))
            << c.typed;
    }
}

TEST(UserWords, TheWordBeforeTheCaretIsKeptToo) {
    UserWords words;
    words.addKept("ghbdtn");
    ASSERT_TRUE(findTrailingMistypedRun("Мой логин ghbdtn"));
    EXPECT_FALSE(findTrailingMistypedRun("Мой логин ghbdtn", &words));
}

class UserWordFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/user-words-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder_ = name;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    void write(const char* file, const std::string& text) {
        std::ofstream(folder_ / file, std::ios::binary) << text;
    }
    std::filesystem::path folder_;
};

TEST_F(UserWordFolder, ReadsBothLists) {
    write(kKeepWordsFile, "ghbdtn\n");
    write(kKnownWordsFile, "гугл\n");
    std::vector<std::string> warnings;
    const UserWords words = readUserWords(folder_, warnings);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(convertAutomatically("Мой логин ghbdtn", &words), "Мой логин ghbdtn");
    EXPECT_EQ(convertAutomatically("Открой ueuk ctqxfc", &words), "Открой гугл сейчас");
}

TEST_F(UserWordFolder, MissingListsAreEmptyAndSayNothing) {
    std::vector<std::string> warnings;
    EXPECT_TRUE(readUserWords(folder_, warnings).empty());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(UserWordFolder, ARefusedListIsSaidAndLeftOut) {
    // A pipe would block a reader that waits for its writer; a folder and
    // a file over 1 MB are no lists either. The other list still counts.
    ASSERT_EQ(mkfifo((folder_ / kKnownWordsFile).c_str(), 0600), 0);
    write(kKeepWordsFile, "ghbdtn\n");
    std::vector<std::string> warnings;
    UserWords words = readUserWords(folder_, warnings);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find((folder_ / kKnownWordsFile).string()), std::string::npos);
    EXPECT_NE(warnings[0].find("not a regular file"), std::string::npos);
    EXPECT_EQ(convertAutomatically("Мой логин ghbdtn", &words), "Мой логин ghbdtn");

    std::filesystem::remove(folder_ / kKnownWordsFile);
    std::filesystem::create_directory(folder_ / kKnownWordsFile);
    write(kKeepWordsFile, std::string(kMaxUserListBytes + 1, 'a'));
    warnings.clear();
    words = readUserWords(folder_, warnings);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("larger than 1 MB"), std::string::npos);
    EXPECT_TRUE(words.empty());
}

} // namespace
} // namespace sorviken::detection
