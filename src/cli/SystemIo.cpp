#include "SystemIo.h"

#include "CommandLine.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace sorviken::cli {

namespace {

// Whether a failed read or write is worth another try: after a signal, or on
// a descriptor in non-blocking mode (which a shell or a parent may pass on)
// once it is ready. The wait is the blocking the descriptor itself skipped.
bool worthRetrying(int fd, short readiness) {
    if (errno == EINTR) {
        return true;
    }
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
        return false;
    }
    pollfd waiting{fd, readiness, 0};
    while (::poll(&waiting, 1, -1) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    // A hang-up or an error is left for the next read or write to report.
    return true;
}

} // namespace

ssize_t readSome(int fd, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd, buffer, size);
        if (got >= 0 || !worthRetrying(fd, POLLIN)) {
            return got;
        }
    }
}

int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (worthRetrying(fd, POLLOUT)) {
                continue;
            }
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

std::string_view reasonOf(int error) {
    return std::strerror(error);
}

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
