/*
 * Checks a channel that sends typed messages with a body over a stream socket. Each test connects
 * two ends inside one process and looks at what the receiving side gets, and at whether it still
 * counts as open afterwards. A receive that yields nothing has two meanings, told apart by open():
 * the deadline passed, or the channel has ended.
 */
#include "MessageChannel.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace sorviken::desktop {
namespace {

using std::chrono::steady_clock;

struct ChannelPair {
    MessageChannel fix;
    MessageChannel guard;
};

// The check on socketpair is an EXPECT because ASSERT returns without a value, which a function
// with a result cannot do.
ChannelPair connectedPair() {
    int ends[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    return {MessageChannel(ends[0]), MessageChannel(ends[1])};
}

TEST(MessageChannelTest, MessagesArriveWholeAndInOrder) {
    auto [fix, guard] = connectedPair();
    // Larger than a socket's buffer, so it goes out in many writes and is
    // read in many reads; a reader on the other side keeps it moving.
    const std::string large(3 << 20, 'x');
    std::thread sender([&] {
        EXPECT_TRUE(fix.send(1, "привет"));
        EXPECT_TRUE(fix.send(2));
        EXPECT_TRUE(fix.send(3, large));
    });
    // One deadline covers all three messages, so the receives together wait about ten seconds at
    // most.
    const auto deadline = steady_clock::now() + std::chrono::seconds(10);
    const auto first = guard.receive(deadline);
    const auto second = guard.receive(deadline);
    const auto third = guard.receive(deadline);
    // The join comes before the ASSERT: leaving the test with the thread still joinable would
    // terminate the whole program.
    sender.join();
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->type, 1);
    EXPECT_EQ(first->body, "привет");
    EXPECT_EQ(second->type, 2);
    EXPECT_EQ(second->body, "");
    EXPECT_EQ(third->type, 3);
    EXPECT_EQ(third->body, large);
}

TEST(MessageChannelTest, TheOtherSidesEndIsSeenOnBothSides) {
    auto [fix, guard] = connectedPair();
    fix.close();
    // The five seconds are just an upper limit; the closed end should be noticed at once.
    EXPECT_FALSE(guard.receive(steady_clock::now() + std::chrono::seconds(5)));
    EXPECT_FALSE(guard.open());
    // Sending to a side that has gone fails instead of raising SIGPIPE.
    EXPECT_FALSE(guard.send(1, "late"));
}

TEST(MessageChannelTest, NothingByTheDeadlineLeavesTheChannelOpen) {
    auto [fix, guard] = connectedPair();
    EXPECT_FALSE(guard.receive(steady_clock::now() + std::chrono::milliseconds(20)));
    EXPECT_TRUE(guard.open());
    EXPECT_TRUE(fix.send(7, "after"));
    const auto message = guard.receive(steady_clock::now() + std::chrono::seconds(5));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->body, "after");
}

TEST(MessageChannelTest, AHeaderClaimingAnEnormousBodyEndsTheChannel) {
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    MessageChannel guard(ends[1]);
    // A type byte followed by a length with all bits set, 4294967295. It reads the same in either
    // byte order.
    const char header[] = {1, '\xff', '\xff', '\xff', '\xff'};
    ASSERT_EQ(write(ends[0], header, sizeof header), static_cast<ssize_t>(sizeof header));
    EXPECT_FALSE(guard.receive(steady_clock::now() + std::chrono::seconds(5)));
    EXPECT_FALSE(guard.open());
    // The raw end stays open until now, so the channel must have ended because of the header and
    // not because its peer hung up.
    close(ends[0]);
}

} // namespace
} // namespace sorviken::desktop
