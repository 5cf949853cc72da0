#include "Messages.h"

#include <cstdio>

namespace sorviken::desktop {

std::string messageText(std::string_view message) {
    return std::string(kMessagePrefix) + std::string(message);
}

void say(std::string_view message) {
    // One write for the whole line, so that lines of processes writing to
    // the same log side by side do not interleave.
    const std::string line = messageText(message) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace sorviken::desktop
