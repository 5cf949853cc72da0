// The mask logic that every UTF-8 kernel shares, on blocks described bit by
// bit: what each byte writes, and where a block is cut. It runs on every
// processor, also where the kernels built on it cannot.

#include "Utf8BlockPlan.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace sorviken {
namespace {

constexpr std::uint64_t bit(unsigned j) {
    return std::uint64_t{1} << j;
}
constexpr std::uint64_t all = ~std::uint64_t{0};

struct PlanCase {
    const char* what;
    Utf8BlockBytes bytes;
    Utf8BlockPlan expected;
    ThreeBytes threeBytes = ThreeBytes::LeftToPortableCode;
};

void PrintTo(const PlanCase& c, std::ostream* out) {
    *out << c.what;
}

class Utf8BlockPlanning : public ::testing::TestWithParam<PlanCase> {};

TEST_P(Utf8BlockPlanning, WritesAndCutsAsTheBytesSay) {
    const PlanCase& c = GetParam();
    const Utf8BlockPlan plan = planUtf8Block(c.bytes, c.threeBytes);
    EXPECT_EQ(plan.taken, c.expected.taken);
    EXPECT_EQ(plan.endsConversion, c.expected.endsConversion);
    EXPECT_EQ(plan.written, c.expected.written);
    EXPECT_EQ(plan.twoBytes, c.expected.twoBytes);
    EXPECT_EQ(plan.threeBytes, c.expected.threeBytes);
}

// A pair at bytes 4 and 5 becoming Cyrillic again, and one at 10 and 11
// becoming ASCII; ASCII at 0, 1 and 20 widening into two bytes.
constexpr Utf8BlockBytes kMixed{
    .ascii = all & ~(bit(4) | bit(5) | bit(10) | bit(11)),
    .pairLead = bit(4) | bit(10),
    .convertedFirstHigh = bit(0) | bit(1) | bit(4) | bit(20),
};

const PlanCase kCases[] = {
    {"AsciiThatStaysAscii", {.ascii = all}, {64, false, all, 0}},
    {"OtherBytesWriteThemselves", {}, {64, false, all, 0}},
    {"AsciiThatWidens", {.ascii = all, .convertedFirstHigh = all}, {64, false, all, all}},
    {"PairsStayingPairsAndBecomingAscii",
     kMixed,
     {64, false, all & ~bit(11), bit(0) | bit(1) | bit(20)}},
    {"TheNumeroSignWritesAtItsFirstByte",
     {.ascii = all & ~(bit(7) | bit(8) | bit(9)), .numeroSign = bit(7)},
     {64, false, all & ~(bit(8) | bit(9)), 0}},
    {"APairCutByTheEndIsLeftForTheNextBlock",
     {.ascii = all & ~bit(63), .pairLead = bit(63), .convertedFirstHigh = bit(63)},
     {63, false, bit(63) - 1, 0}},
    {"ANumeroSignCutByTheEndIsLeftForTheNextBlock",
     {.ascii = all & ~(bit(62) | bit(63)), .numeroSign = bit(62)},
     {62, false, bit(62) - 1, 0}},
    {"AsciiBecomingThreeBytesEndsTheConversion",
     {.ascii = all, .convertedFirstHigh = bit(3) | bit(30), .convertedFirstFromE0 = bit(30)},
     {30, true, bit(30) - 1, bit(3)}},
    {"AtTheFirstByteNothingIsTaken",
     {.ascii = all, .convertedFirstHigh = bit(0), .convertedFirstFromE0 = bit(0)},
     {0, true, 0, 0}},
    {"AnEarlierCutWins",
     {.ascii = all & ~bit(63),
      .pairLead = bit(63),
      .convertedFirstHigh = bit(9) | bit(63),
      .convertedFirstFromE0 = bit(9)},
     {9, true, bit(9) - 1, 0}},
    // A kernel that writes № for # itself takes the whole block.
    {"AsciiBecomingThreeBytesIsWrittenWhereTheKernelWritesIt",
     {.ascii = all, .convertedFirstHigh = bit(3) | bit(30), .convertedFirstFromE0 = bit(30)},
     {64, false, all, bit(3) | bit(30), bit(30)},
     ThreeBytes::Written},
    {"ThreeBytesAtBothEndsOfTheBlock",
     {.ascii = all,
      .convertedFirstHigh = bit(0) | bit(63),
      .convertedFirstFromE0 = bit(0) | bit(63)},
     {64, false, all, bit(0) | bit(63), bit(0) | bit(63)},
     ThreeBytes::Written},
    {"APairCutByTheEndStillCutsWhereThreeBytesAreWritten",
     {.ascii = all & ~bit(63),
      .pairLead = bit(63),
      .convertedFirstHigh = bit(9) | bit(63),
      .convertedFirstFromE0 = bit(9)},
     {63, false, bit(63) - 1, bit(9), bit(9)},
     ThreeBytes::Written},
};

INSTANTIATE_TEST_SUITE_P(Blocks, Utf8BlockPlanning, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PlanCase>& info) {
                             return std::string(info.param.what);
                         });

} // namespace
} // namespace sorviken
