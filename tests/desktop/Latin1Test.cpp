// The STRING type of X selections is Latin-1: what the fix offers as STRING
// and what it reads from it.

#include "x11/Latin1.h"

#include <gtest/gtest.h>

namespace sorviken::desktop::x11 {
namespace {

TEST(Latin1, EveryLatin1CharacterGoesThereAndBack) {
    std::string latin1;
    for (int c = 1; c < 256; ++c)
        latin1 += static_cast<char>(c);
    const std::string utf8 = latin1ToUtf8(latin1);
    EXPECT_EQ(utf8.substr(0, 5), "\x01\x02\x03\x04\x05");
    EXPECT_EQ(latin1ToUtf8("caf\xE9 \xFF"), "café ÿ");
    EXPECT_EQ(utf8ToLatin1(utf8), latin1);
}

TEST(Latin1, TextBeyondLatin1OrNotUtf8HasNoLatin1Form) {
    EXPECT_EQ(utf8ToLatin1("hello"), "hello");
    EXPECT_EQ(utf8ToLatin1(""), "");
    EXPECT_EQ(utf8ToLatin1("привет"), std::nullopt);
    EXPECT_EQ(utf8ToLatin1("café №"), std::nullopt);
    // A lead byte of Latin-1's range without its continuation, cut short,
    // or a stray continuation byte: passed through by the conversion, but
    // no Latin-1 text.
    EXPECT_EQ(utf8ToLatin1("a\xC3"
                           "b"),
              std::nullopt);
    EXPECT_EQ(utf8ToLatin1("a\xC3"), std::nullopt);
    EXPECT_EQ(utf8ToLatin1("a\xA9"), std::nullopt);
}

} // namespace
} // namespace sorviken::desktop::x11
