#include "SystemIo.h"

#include "CommandLine.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>

namespace sorviken::cli {

ssize_t readSome(int fd, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd, buffer, size);
        if (got >= 0 || errno != EINTR) {
            return got;
        }
    }
}

int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

std::string_view reasonOf(int error) { return std::strerror(error); }

void reportError(std::string_view message) {
    std::string line;
    line.reserve(kProgramName.size() + message.size() + 3);
    line.append(kProgramName).append(": ").append(message).append("\n");
    // Nothing more can be done if standard error itself fails.
    (void)writeAll(STDERR_FILENO, line);
}

void reportWriteError(int error) {
    reportError("write error: " + std::string(reasonOf(error)));
}

} // namespace sorviken::cli
