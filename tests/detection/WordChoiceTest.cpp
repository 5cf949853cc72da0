// The pass over a line's words, four states at once, against the same
// state by state: every kind of step, ties, and states that cannot be.

#include "WordChoice.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace sorviken::detection {
namespace {

TEST(WordChoice, AStepOfThePassIsTheSameForAllStatesAtOnceAsOneByOne) {
    // Few different values, so that ties are frequent; kImpossible both
    // for totals and for readings, and readings below zero (the bonus of
    // the reading as typed).
    const std::array<int, 8> values = {0, 8, 8, 24, -32, 100, kImpossible, kImpossible - 1};
    std::mt19937 random(4);
    std::uniform_int_distribution<std::size_t> value(0, values.size() - 1);
    for (int round = 0; round < 20000; ++round) {
        std::array<int, kStates> total{};
        for (int& t : total) {
            t = values[value(random)];
        }
        const auto kind = static_cast<unsigned>(round % kStepKinds);
        const int russian = values[value(random)];
        const int english = values[value(random)];
        std::array<std::uint8_t, kStates> cameFrom{};
        std::array<std::uint8_t, kStates> cameFromOneByOne{};
        const auto next = stepOfThePass(total, kind, russian, english, cameFrom.data());
        const auto nextOneByOne =
            stepOfThePassOneByOne(total, kind, russian, english, cameFromOneByOne.data());
        ASSERT_EQ(next, nextOneByOne) << "round " << round;
        ASSERT_EQ(cameFrom, cameFromOneByOne) << "round " << round;
    }
}

TEST(WordChoice, AStepKeepsAStateOnATieAndCannotLeaveAnImpossibleOne) {
    // Two words that read the same in either language: every state may
    // stay, and the term's state, which only a mistyped Russian word
    // enters, stays impossible.
    const std::array<int, kStates> total = {10, 10, kImpossible, kImpossible};
    std::array<std::uint8_t, kStates> cameFrom{};
    const auto next = stepOfThePass(total, 0, 5, 5, cameFrom.data());
    EXPECT_EQ(next[0], 15);
    EXPECT_EQ(next[1], 15);
    EXPECT_EQ(next[2], kImpossible);
    EXPECT_EQ(next[3], kImpossible);
    EXPECT_EQ(cameFrom[0], 0);
    EXPECT_EQ(cameFrom[1], 1);
}

} // namespace
} // namespace sorviken::detection
