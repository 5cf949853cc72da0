/*
 * Checks the two key columns, EngKey and RusKey, as plain tables: a character and its counterpart
 * on the other layout stand in the same row. firstRowHolding turns a byte into its row, and the
 * tests use it to ask what a column holds, what it lacks and where the characters found in both
 * stand. Rows count from 1 here, array indexes from 0.
 */
#include "KeyPairs.h"

#include <gtest/gtest.h>

#include <set>

namespace sorviken {
namespace {

// The first row of a column that holds the byte, numbered from 1; 0 if none.
template <std::size_t N>
std::size_t firstRowHolding(const std::array<OneChar, N>& column, std::uint8_t byte) {
    for (std::size_t row = 0; row < N; ++row) {
        if (column[row] == oneChar(byte)) {
            return row + 1;
        }
    }
    return 0;
}

TEST(KeyPairs, EveryCellIsOneCharacterAndNoColumnRepeatsOne) {
    for (const auto* column : {&EngKey, &RusKey}) {
        std::set<std::uint8_t> seen;
        for (const OneChar& cell : *column) {
            EXPECT_EQ(cell.length, 1);
            EXPECT_TRUE(seen.insert(cell.byte).second) << "byte 0x" << std::hex << int(cell.byte);
        }
        EXPECT_EQ(seen.size(), 48u);
    }
}

TEST(KeyPairs, EnglishColumnHoldsTheSmallLatinLettersAndNoCapital) {
    for (std::uint8_t c = 'a'; c <= 'z'; ++c) {
        EXPECT_NE(firstRowHolding(EngKey, c), 0u) << c;
    }
    for (std::uint8_t c = 'A'; c <= 'Z'; ++c) {
        EXPECT_EQ(firstRowHolding(EngKey, c), 0u) << c;
    }
}

TEST(KeyPairs, RussianColumnHoldsAllSmallCyrillicLetters) {
    // The counter is an int because a std::uint8_t would wrap from 0xFF to 0 and the loop would
    // never end.
    for (int c = 0xE0; c <= 0xFF; ++c) {
        EXPECT_NE(firstRowHolding(RusKey, static_cast<std::uint8_t>(c)), 0u) << c;
    }
    // 0xB8 lies outside 0xE0 to 0xFF, so the loop above does not reach it.
    EXPECT_EQ(firstRowHolding(RusKey, 0xB8), 46u); // ё
}

struct SharedCharacter {
    char c;
    std::size_t engRow;
    std::size_t rusRow;
};

TEST(KeyPairs, SevenCharactersStandInBothColumnsInDifferentRows) {
    const SharedCharacter shared[] = {
        {'"', 42, 35}, {',', 30, 33}, {'.', 31, 32}, {'/', 32, 39},
        {':', 43, 37}, {';', 22, 36}, {'?', 33, 38},
    };
    int inBoth = 0;
    for (int byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<std::uint8_t>(byte);
        inBoth += firstRowHolding(EngKey, b) != 0 && firstRowHolding(RusKey, b) != 0;
    }
    EXPECT_EQ(inBoth, 7);
    for (const auto& s : shared) {
        EXPECT_EQ(firstRowHolding(EngKey, s.c), s.engRow) << s.c;
        EXPECT_EQ(firstRowHolding(RusKey, s.c), s.rusRow) << s.c;
    }
}

// The double quote converts differently by direction: from English, row 42 gives Э; from Russian,
// row 35 gives @.
TEST(KeyPairs, DoubleQuoteRowsPairWithEAndCommercialAt) {
    EXPECT_EQ(RusKey[42 - 1], oneChar(0xDD)); // Э
    EXPECT_EQ(EngKey[35 - 1], oneChar('@'));
}

} // namespace
} // namespace sorviken
