// The mask logic of the UTF-8 kernels, on blocks described bit by bit: what
// each byte writes, where a block is cut, and what a block of fixed stride
// carries into the next. It runs on every processor, also where the
// kernels built on it cannot.

#include "Utf8BlockPlan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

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
};

void PrintTo(const PlanCase& c, std::ostream* out) {
    *out << c.what;
}

void expectPlan(const Utf8BlockPlan& plan, const Utf8BlockPlan& expected) {
    EXPECT_EQ(plan.taken, expected.taken);
    EXPECT_EQ(plan.written, expected.written);
    EXPECT_EQ(plan.twoBytes, expected.twoBytes);
    EXPECT_EQ(plan.threeBytes, expected.threeBytes);
    EXPECT_EQ(plan.carried, expected.carried);
}

// A pair at bytes 4 and 5 becoming Cyrillic again, and one at 10 and 11
// becoming ASCII; ASCII at 0, 1 and 20 widening into two bytes.
constexpr Utf8BlockBytes kMixed{
    .ascii = all & ~(bit(4) | bit(5) | bit(10) | bit(11)),
    .pairLead = bit(4) | bit(10),
    .convertedFirstHigh = bit(0) | bit(1) | bit(4) | bit(20),
};

constexpr Utf8BlockBytes kHashes{
    .ascii = all, .convertedFirstHigh = bit(3) | bit(30), .convertedFirstFromE0 = bit(30)};

constexpr Utf8BlockBytes kHashesAtBothEnds{
    .ascii = all, .convertedFirstHigh = bit(0) | bit(63), .convertedFirstFromE0 = bit(0) | bit(63)};

constexpr Utf8BlockBytes kPairAtTheEnd{
    .ascii = all & ~bit(63), .pairLead = bit(63), .convertedFirstHigh = bit(63)};

constexpr Utf8BlockBytes kNumeroSignAtTheEnd(unsigned at) {
    return {.ascii = all & ~(bit(at) | (at < 63 ? bit(at + 1) : 0)), .numeroSign = bit(at)};
}

class Utf8BlockPlanning : public ::testing::TestWithParam<PlanCase> {};

TEST_P(Utf8BlockPlanning, WritesAndCutsAsTheBytesSay) {
    expectPlan(planUtf8Block(GetParam().bytes), GetParam().expected);
}

const PlanCase kBlockCases[] = {
    {"AsciiThatStaysAscii", {.ascii = all}, {64, all, 0, 0, 0}},
    {"OtherBytesWriteThemselves", {}, {64, all, 0, 0, 0}},
    {"AsciiThatWidens", {.ascii = all, .convertedFirstHigh = all}, {64, all, all, 0, 0}},
    {"PairsStayingPairsAndBecomingAscii",
     kMixed,
     {64, all & ~bit(11), bit(0) | bit(1) | bit(20), 0, 0}},
    {"TheNumeroSignWritesAtItsFirstByte",
     {.ascii = all & ~(bit(7) | bit(8) | bit(9)), .numeroSign = bit(7)},
     {64, all & ~(bit(8) | bit(9)), 0, 0, 0}},
    {"APairCutByTheEndIsLeftForTheNextBlock", kPairAtTheEnd, {63, bit(63) - 1, 0, 0, 0}},
    {"ANumeroSignCutByTheEndIsLeftForTheNextBlock",
     kNumeroSignAtTheEnd(62),
     {62, bit(62) - 1, 0, 0, 0}},
    {"AsciiBecomingThreeBytes", kHashes, {64, all, bit(3) | bit(30), bit(30), 0}},
    {"ThreeBytesAtBothEndsOfTheBlock",
     kHashesAtBothEnds,
     {64, all, bit(0) | bit(63), bit(0) | bit(63), 0}},
    {"APairCutByTheEndStillCutsWhereThreeBytesAreWritten",
     {.ascii = all & ~bit(63),
      .pairLead = bit(63),
      .convertedFirstHigh = bit(9) | bit(63),
      .convertedFirstFromE0 = bit(9)},
     {63, bit(63) - 1, bit(9), bit(9), 0}},
};

INSTANTIATE_TEST_SUITE_P(Blocks, Utf8BlockPlanning, ::testing::ValuesIn(kBlockCases),
                         [](const ::testing::TestParamInfo<PlanCase>& info) {
                             return std::string(info.param.what);
                         });

// The fixed stride: every block takes all its 64 bytes, and a pair writes
// both its bytes at its lead.
class Utf8StridePlanning : public ::testing::TestWithParam<PlanCase> {};

TEST_P(Utf8StridePlanning, WritesEachCharacterWholeWhereItStarts) {
    expectPlan(planUtf8Stride(GetParam().bytes, 0), GetParam().expected);
}

const PlanCase kStrideCases[] = {
    {"AsciiThatStaysAscii", {.ascii = all}, {64, all, 0, 0, 0}},
    {"OtherBytesWriteThemselves", {}, {64, all, 0, 0, 0}},
    {"AsciiThatWidens", {.ascii = all, .convertedFirstHigh = all}, {64, all, all, 0, 0}},
    {"PairsWriteBothBytesAtTheirLead",
     kMixed,
     {64, all & ~(bit(5) | bit(11)), bit(0) | bit(1) | bit(4) | bit(20), 0, 0}},
    {"TheNumeroSignWritesAtItsFirstByte",
     {.ascii = all & ~(bit(7) | bit(8) | bit(9)), .numeroSign = bit(7)},
     {64, all & ~(bit(8) | bit(9)), 0, 0, 0}},
    {"APairCutByTheEndIsWrittenAndItsLastByteCarried", kPairAtTheEnd, {64, all, bit(63), 0, 1}},
    {"ANumeroSignCutAfterItsSecondByteCarriesOne",
     kNumeroSignAtTheEnd(62),
     {64, all & ~bit(63), 0, 0, 1}},
    {"ANumeroSignCutAfterItsFirstByteCarriesTwo", kNumeroSignAtTheEnd(63), {64, all, 0, 0, 3}},
    {"AsciiBecomingThreeBytes", kHashes, {64, all, bit(3) | bit(30), bit(30), 0}},
    {"ThreeBytesAtBothEndsOfTheBlock",
     kHashesAtBothEnds,
     {64, all, bit(0) | bit(63), bit(0) | bit(63), 0}},
};

INSTANTIATE_TEST_SUITE_P(Blocks, Utf8StridePlanning, ::testing::ValuesIn(kStrideCases),
                         [](const ::testing::TestParamInfo<PlanCase>& info) {
                             return std::string(info.param.what);
                         });

TEST(Utf8StridePlanning, WhatTheBlockBeforeCarriedWritesNothing) {
    for (const std::uint64_t carried : {std::uint64_t{1}, std::uint64_t{3}}) {
        const Utf8BlockPlan plan = planUtf8Stride({}, carried);
        EXPECT_EQ(plan.written, ~carried);
        EXPECT_EQ(plan.carried, 0u);
    }
    // A pair cut again at the end of a block that starts with carried bytes.
    const Utf8BlockPlan plan = planUtf8Stride(kPairAtTheEnd, 3);
    EXPECT_EQ(plan.written, all & ~std::uint64_t{3});
    EXPECT_EQ(plan.carried, 1u);
}

} // namespace
} // namespace sorviken
