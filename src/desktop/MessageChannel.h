#pragma once

// Messages between the fix and its clipboard guard, two processes joined
// by a socket pair: a type byte, a length and the bytes. The end of the
// channel tells either side that the other has gone, however it went.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace sorviken::desktop {

struct Message {
    std::uint8_t type = 0;
    std::string body;
};

class MessageChannel {
public:
    explicit MessageChannel(int descriptor = -1) : descriptor_(descriptor) {}
    ~MessageChannel();
    MessageChannel(MessageChannel&& other) noexcept;
    MessageChannel& operator=(MessageChannel&& other) noexcept;
    MessageChannel(const MessageChannel&) = delete;
    MessageChannel& operator=(const MessageChannel&) = delete;

    int descriptor() const { return descriptor_; }
    bool open() const { return descriptor_ >= 0 && !ended_; }

    // False when the other side has gone.
    bool send(std::uint8_t type, const std::string& body = {});

    // The next message, or none when the deadline passed or the other side
    // has gone (then open() is false).
    std::optional<Message> receive(std::chrono::steady_clock::time_point deadline);

    void close();

private:
    bool readExactly(char* into, std::size_t size, std::chrono::steady_clock::time_point deadline);

    int descriptor_ = -1;
    bool ended_ = false;
};

} // namespace sorviken::desktop
