/*
 * Checks the two opposite steps of case folding on single Windows-1251 bytes: BigBukva lowers a
 * capital and records that in BigFlag, and IfChange uses the flag to raise the letter again and
 * clears it. Both exist for a CharStep passed in and for the module-level Bukva and BigFlag.
 */
#include "CaseFolding.h"

#include <gtest/gtest.h>

namespace sorviken {
namespace {

struct FoldCase {
    std::uint8_t in;
    std::uint8_t folded;
    bool folds;
};

TEST(CaseFolding, BigBukvaFoldsExactlyTheLatinAndCyrillicCapitals) {
    // The rows sit on the edges of the ranges: A to Z and 0xC0 to 0xDF move up by 0x20, while
    // their neighbours '@', '[' and 0xBF stay.
    const FoldCase cases[] = {
        {'A', 'a', true},    {'Z', 'z', true},
        {0xC0, 0xE0, true},  {0xDF, 0xFF, true},
        {'@', '@', false},   {'[', '[', false},
        {'a', 'a', false},   {0xBF, 0xBF, false},
        {0xE0, 0xE0, false}, {0xA8, 0xA8, false} /* Ё */,
        {'1', '1', false},
    };
    for (const auto& c : cases) {
        CharStep step{oneChar(c.in), 0};
        BigBukva(step);
        EXPECT_EQ(step.Bukva, oneChar(c.folded)) << int(c.in);
        EXPECT_EQ(step.BigFlag, c.folds ? 1 : 0) << int(c.in);
    }
}

TEST(CaseFolding, BigBukvaLeavesASetFlagAloneForANonCapital) {
    CharStep step{oneChar('x'), 1};
    BigBukva(step);
    EXPECT_EQ(step.BigFlag, 1);
}

struct RaiseCase {
    std::uint8_t in;
    std::uint8_t raised;
};

TEST(CaseFolding, IfChangeRaisesSmallLettersOfBothAlphabetsAndAlwaysClearsTheFlag) {
    const RaiseCase cases[] = {
        {'a', 'A'}, {'z', 'Z'},           {0xE0, 0xC0}, {0xFF, 0xDF}, {'[', '['},
        {'A', 'A'}, {0xB8, 0xB8} /* ё */, {',', ','},   {0xDF, 0xDF},
    };
    for (const auto& c : cases) {
        // The flag starts at 1 in each row, so characters that cannot be raised show that it is
        // cleared regardless.
        CharStep step{oneChar(c.in), 1};
        IfChange(step);
        EXPECT_EQ(step.Bukva, oneChar(c.raised)) << int(c.in);
        EXPECT_EQ(step.BigFlag, 0) << int(c.in);
    }
}

TEST(CaseFolding, ModuleLevelStateOperationsWorkOnBukvaAndBigFlag) {
    // These variables are shared state, so the test sets both before the first call. 0xD0 folds to
    // 0xF0 and leaves the flag at 1, which the later IfChange needs to turn h into H.
    Bukva = oneChar(0xD0); // Р
    BigFlag = 0;
    BigBukva();
    EXPECT_EQ(Bukva, oneChar(0xF0));
    EXPECT_EQ(BigFlag, 1);
    Bukva = oneChar('h');
    IfChange();
    EXPECT_EQ(Bukva, oneChar('H'));
    EXPECT_EQ(BigFlag, 0);
}

} // namespace
} // namespace sorviken
