#include "CopyWait.h"

#include <gtest/gtest.h>

#include <vector>

namespace sorviken::desktop {
namespace {

using namespace std::chrono_literals;
using Clock = CopyWait::Clock;
using Verdict = CopyWait::Verdict;

// A program as the wait sees it: after the copy key at time 0, it answers
// each ping after `answerAfter(ping sent at)`; none: it never answers.
// The wait is driven as a fix drives it, and its verdict and the time it
// came at are returned.
struct WaitRun {
    Verdict verdict;
    Clock::duration at;
    int pings;
};

template <typename AnswerAfter>
WaitRun drive(const CopyWaitTimes& times, bool answersPings, bool selectionShown,
              AnswerAfter answerAfter) {
    const Clock::time_point start{};
    CopyWait wait(times, start, answersPings, selectionShown);
    Clock::time_point now = start;
    Clock::time_point answerAt{};
    int pings = 0;
    for (int steps = 0; steps < 100000; ++steps) {
        if (wait.pingOut() && answerAt != Clock::time_point::max() && now >= answerAt) {
            wait.pingAnswered(answerAt);
        }
        const CopyWait::Step step = wait.next(now);
        if (step.verdict != Verdict::Waiting) {
            return {step.verdict, now - start, pings};
        }
        if (step.pingNow) {
            wait.pingSent(now);
            ++pings;
            const std::optional<Clock::duration> after = answerAfter(now - start);
            answerAt = after ? now + *after : Clock::time_point::max();
            continue;
        }
        // Woken by the answer, or at the step's moment.
        Clock::time_point next = step.until;
        if (wait.pingOut() && answerAt < next) {
            next = answerAt;
        }
        EXPECT_GT(next, now) << "the wait would spin";
        now = next;
    }
    ADD_FAILURE() << "the wait never ended";
    return {Verdict::Waiting, now - start, pings};
}

const CopyWaitTimes kTimes{};

TEST(CopyWait, AnIdleProgramThatCopiedNothingIsKnownSoon) {
    const WaitRun run = drive(kTimes, true, false, [](auto) { return std::optional(1ms); });
    EXPECT_EQ(run.verdict, Verdict::NothingCopied);
    EXPECT_GE(run.at, kTimes.settle);
    EXPECT_LT(run.at, kTimes.settle + 3 * kTimes.pingInterval);
    EXPECT_GE(run.pings, 3);
}

TEST(CopyWait, OneQuickAnswerBeforeABusySpellIsNoProof) {
    // The first ping answered at once from the event handler, then the key
    // handled for 2 s, which holds back every answer: as LibreOffice does.
    const WaitRun run = drive(kTimes, true, false, [](Clock::duration sentAt) {
        if (sentAt == 0ms) {
            return std::optional<Clock::duration>(1ms);
        }
        return std::optional<Clock::duration>(std::max<Clock::duration>(1ms, 2s - sentAt));
    });
    EXPECT_EQ(run.verdict, Verdict::NothingCopied);
    EXPECT_GE(run.at, 2s + kTimes.settle);
}

TEST(CopyWait, ALoadedMachineStretchesWhatCountsAsQuick) {
    // Every answer takes 40-60 ms: slower than the quick answer, but about
    // as quick as the quickest.
    int n = 0;
    const WaitRun run = drive(kTimes, true, false, [&](auto) {
        return std::optional<Clock::duration>(n++ % 2 == 0 ? 40ms : 60ms);
    });
    EXPECT_EQ(run.verdict, Verdict::NothingCopied);
    EXPECT_LT(run.at, 1s);
}

TEST(CopyWait, AProgramThatStopsAnsweringIsNotKnownAtTheLongestWait) {
    const WaitRun run = drive(kTimes, true, false, [](Clock::duration sentAt) {
        return sentAt == 0ms ? std::optional<Clock::duration>(1ms) : std::nullopt;
    });
    EXPECT_EQ(run.verdict, Verdict::NotKnown);
    EXPECT_EQ(run.at, kTimes.longest);
}

TEST(CopyWait, AProgramBusyForLongerThanTheLongestWaitIsNotKnown) {
    const WaitRun run = drive(kTimes, true, false, [](Clock::duration sentAt) {
        return std::optional<Clock::duration>(sentAt < 30s ? 30s - sentAt : 1ms);
    });
    EXPECT_EQ(run.verdict, Verdict::NotKnown);
    EXPECT_EQ(run.at, kTimes.longest);
}

TEST(CopyWait, ASelectionShownIsWaitedForLonger) {
    const WaitRun run = drive(kTimes, true, true, [](auto) { return std::optional(1ms); });
    EXPECT_EQ(run.verdict, Verdict::NothingCopied);
    EXPECT_GE(run.at, kTimes.settleWithSelection);
    EXPECT_LT(run.at, kTimes.settleWithSelection + 3 * kTimes.pingInterval);
}

struct WithoutPingsCase {
    bool selectionShown;
    Verdict verdict;
    std::chrono::milliseconds at;
};

class CopyWaitWithoutPings : public ::testing::TestWithParam<WithoutPingsCase> {};

TEST_P(CopyWaitWithoutPings, GoesByTimeAlone) {
    const WaitRun run = drive(kTimes, false, GetParam().selectionShown, [](auto) {
        ADD_FAILURE() << "a program without pings was pinged";
        return std::optional(1ms);
    });
    EXPECT_EQ(run.verdict, GetParam().verdict);
    EXPECT_EQ(run.at, GetParam().at);
    EXPECT_EQ(run.pings, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Selections, CopyWaitWithoutPings,
    ::testing::Values(WithoutPingsCase{false, Verdict::NothingCopied, kTimes.usual},
                      WithoutPingsCase{true, Verdict::NothingCopied, kTimes.usualWithSelection}));

TEST(CopyWait, PingsAreSpacedOut) {
    const WaitRun run = drive(kTimes, true, false, [](auto) { return std::optional(0ms); });
    EXPECT_EQ(run.verdict, Verdict::NothingCopied);
    EXPECT_LE(run.pings, kTimes.settle / kTimes.pingInterval + 2);
}

} // namespace
} // namespace sorviken::desktop
