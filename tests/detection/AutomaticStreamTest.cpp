#include "AutomaticStream.h"
#include "AutomaticDirection.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace sorviken::detection {
namespace {

std::string convertInChunks(std::string_view text, std::mt19937& random, std::size_t largest) {
    AutomaticStream stream;
    std::string out;
    std::uniform_int_distribution<std::size_t> size(0, largest);
    while (!text.empty()) {
        const std::size_t n = std::min(size(random), text.size());
        stream.convert(text.substr(0, n), out);
        text.remove_prefix(n);
    }
    stream.finish(out);
    return out;
}

// Mistyped and correct lines, with characters of two bytes and bytes that
// are no characters, so that chunks cut sequences and words alike.
std::string mixedLines() {
    std::string text;
    for (int i = 0; i < 200; ++i) {
        text += i % 3 ? "ghbdtn? rfr ltkf& " : "Руддщб цщкдвю \xFF ";
        text += i % 7 ? "I said ghbdtn\n" : "\r\n";
    }
    return text;
}

TEST(AutomaticStream, ChunksCutAnywhereGiveTheSameOutput) {
    const std::string text = mixedLines();
    const std::string whole = convertAutomatically(text);
    std::mt19937 random(7);
    for (std::size_t largest : {1u, 2u, 3u, 17u, 4096u}) {
        EXPECT_EQ(convertInChunks(text, random, largest), whole) << "chunks up to " << largest;
    }
}

// A line longer than the stream holds is judged in pieces cut where the
// text says, not where the chunks end: with spaces, and with none at all.
TEST(AutomaticStream, LongLinesAreCutTheSameWayWhateverTheChunks) {
    std::string spaced;
    while (spaced.size() < 3 * AutomaticStream::kLongestSegment) {
        spaced += "ghbdtn vbh ";
    }
    std::string unbroken;
    while (unbroken.size() < 3 * AutomaticStream::kLongestSegment) {
        unbroken += "руддщ";
    }
    std::mt19937 random(11);
    for (const std::string& line : {spaced, unbroken, spaced + "\n" + unbroken + "\n"}) {
        const std::string whole = convertAutomatically(line);
        EXPECT_EQ(characterCountOf(whole), characterCountOf(line));
        EXPECT_EQ(convertInChunks(line, random, 70000), whole);
        EXPECT_EQ(convertInChunks(line, random, 5), whole);
    }
    const std::string start = "привет мир привет мир ";
    EXPECT_EQ(convertAutomatically(spaced).substr(0, start.size()), start);
}

TEST(AutomaticStream, KeepsATrailingCutSequenceAndEmptyInput) {
    EXPECT_EQ(convertAutomatically(""), "");
    EXPECT_EQ(convertAutomatically("ghbdtn \xD0"), "привет \xD0");
    AutomaticStream stream;
    std::string out;
    stream.convert("ghbdtn\n", out);
    EXPECT_EQ(out, "привет\n") << "a complete line is written at once";
    stream.convert("rfr", out);
    EXPECT_EQ(out, "привет\n") << "an incomplete one waits";
    stream.finish(out);
    EXPECT_EQ(out, "привет\nкак");
}

} // namespace
} // namespace sorviken::detection
