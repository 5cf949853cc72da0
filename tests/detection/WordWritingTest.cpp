// The vector writer of converted words against the one that writes them
// character by character, in every direction, at every length around the
// vector's edges.

#include "WordWriting.h"
#include "CharacterClasses.h"
#include "Utf8.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace sorviken::detection {
namespace {

// Every word character, ASCII and Russian letters, in UTF-8.
std::vector<std::string> wordCharacters() {
    std::vector<std::string> characters;
    for (char32_t c = 0; c < kCyrillicEnd; ++c) {
        if (classesOf(c) & kWordCharacter) {
            std::string bytes(4, '\0');
            bytes.resize(writeUtf8(c, bytes.data()));
            characters.push_back(bytes);
        }
    }
    return characters;
}

std::string written(WordWriter write, const std::string& word, Direction direction) {
    // Room for the longest conversion and the four bytes more it may take,
    // and a mark after it that nothing may overwrite.
    std::string out(2 * word.size() + 4 + 1, '#');
    char* end = write(out.data(), word.data(), word.size(), direction);
    EXPECT_EQ(out.back(), '#');
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

TEST(WordWriting, TheVectorWriterWritesAsTheOneByOne) {
    const WordWriter vector = vectorWordWriterFor(VectorWidth::Avx512);
    if (vector == nullptr) {
        GTEST_SKIP() << "this processor has no AVX-512 (BW, VBMI, VBMI2) with BMI2";
    }
    const std::vector<std::string> characters = wordCharacters();
    ASSERT_GT(characters.size(), 100u);
    // Words of one script, of both, and of one character each in turn, up
    // to past the 32 bytes that the vector takes at once.
    std::mt19937 random(32);
    std::uniform_int_distribution<std::size_t> any(0, characters.size() - 1);
    std::vector<std::string> words = {""};
    for (const std::string& c : characters) {
        words.push_back(c);
    }
    for (std::size_t length = 1; length <= 40; ++length) {
        for (int round = 0; round < 30; ++round) {
            std::string word;
            const int script = round % 3; // ASCII, Russian, both
            while (word.size() < length) {
                const std::string& c = characters[any(random)];
                if (script == 2 || (c.size() == 1) == (script == 0)) {
                    word += c;
                }
            }
            words.push_back(word);
        }
    }
    for (const Direction direction : {Direction::EngRus, Direction::RusEng, Direction::Full}) {
        for (const std::string& word : words) {
            ASSERT_EQ(written(vector, word, direction), written(writeWordOneByOne, word, direction))
                << "word \"" << word << "\" of " << word.size() << " bytes, direction "
                << static_cast<int>(direction);
        }
    }
}

} // namespace
} // namespace sorviken::detection
