/*
 * Carries typed messages over a stream socket whose descriptor the channel owns, each as one
 * frame: the type byte, four length bytes, then the body. Sending writes the whole frame;
 * receiving reads the header first, to learn how long the body is. A failed transfer or an
 * oversized length sets ended_, after which open() is false and both directions refuse.
 */
#include "MessageChannel.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace sorviken::desktop {

namespace {

// A message longer than this is no message of ours.
constexpr std::uint32_t kLongestBody = 256u << 20;

} // namespace

MessageChannel::~MessageChannel() {
    close();
}

// The source is left with -1, so one object owns the descriptor; otherwise both destructors would
// close the same number.
MessageChannel::MessageChannel(MessageChannel&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), ended_(other.ended_) {}

MessageChannel& MessageChannel::operator=(MessageChannel&& other) noexcept {
    // Without this test, a move onto itself would close the connection it is meant to keep.
    if (this != &other) {
        close();
        descriptor_ = std::exchange(other.descriptor_, -1);
        ended_ = other.ended_;
    }
    return *this;
}

void MessageChannel::close() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
}

bool MessageChannel::send(std::uint8_t type, const std::string& body) {
    if (!open()) {
        return false;
    }
    const auto length = static_cast<std::uint32_t>(body.size());
    std::string frame(1, static_cast<char>(type));
    frame.append(reinterpret_cast<const char*>(&length), sizeof length);
    frame += body;
    std::size_t written = 0;
    // The socket may take only part of a frame at a time, so each round goes on from what has been
    // written.
    while (written < frame.size()) {
        // MSG_NOSIGNAL: a guard that has gone must not kill us with SIGPIPE.
        const ssize_t n =
            ::send(descriptor_, frame.data() + written, frame.size() - written, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ended_ = true;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

bool MessageChannel::readExactly(char* into, std::size_t size,
                                 std::chrono::steady_clock::time_point deadline) {
    std::size_t done = 0;
    while (done < size) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        // The wait is cut into slices of at most a second, which also keeps a far deadline within
        // poll's int: with 2500 ms left it waits 1000, 1000 and about 500. Past the deadline it
        // still polls once with 0, so bytes already there are read.
        pollfd descriptor{descriptor_, POLLIN, 0};
        const int ready =
            poll(&descriptor, 1, static_cast<int>(std::clamp<long long>(left, 0, 1000)));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready == 0) {
            if (left <= 0) {
                return false;
            }
            continue;
        }
        const ssize_t n = ::read(descriptor_, into + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ended_ = true;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<Message> MessageChannel::receive(std::chrono::steady_clock::time_point deadline) {
    if (!open()) {
        return std::nullopt;
    }
    char header[1 + sizeof(std::uint32_t)];
    if (!readExactly(header, sizeof header, deadline)) {
        return std::nullopt;
    }
    std::uint32_t length = 0;
    std::copy_n(header + 1, sizeof length, reinterpret_cast<char*>(&length));
    // Checked before the body is allocated, so a bad length cannot claim up to 4 GiB of memory.
    if (length > kLongestBody) {
        ended_ = true;
        return std::nullopt;
    }
    Message message{static_cast<std::uint8_t>(header[0]), std::string(length, '\0')};
    // Once a message has begun, the rest follows at once.
    if (!readExactly(
            message.body.data(), length,
            std::max(deadline, std::chrono::steady_clock::now() + std::chrono::seconds(10)))) {
        // Part of the body may have been read, and the next receive would take the rest for a
        // header, so the channel cannot be used further.
        ended_ = true;
        return std::nullopt;
    }
    return message;
}

} // namespace sorviken::desktop
