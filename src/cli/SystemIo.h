#pragma once

// Reading and writing file descriptors, retrying where the system asks for
// it, and telling the caller the system's reason when it fails.

#include <cstddef>
#include <string_view>
#include <sys/types.h>

namespace sorviken::cli {

// Reads up to `size` bytes; 0 at the end of the input, -1 with errno set on
// an error. Retries when a signal interrupts the read, and waits for input
// on a descriptor in non-blocking mode.
ssize_t readSome(int fd, char* buffer, std::size_t size);

// Writes all of `bytes`, however many writes it takes, waiting for room on a
// descriptor in non-blocking mode. Returns 0, or the errno of the write that
// failed.
int writeAll(int fd, std::string_view bytes);

// The system's description of an errno value, such as "No such file or
// directory".
std::string_view reasonOf(int error);

// Writes "sorviken-convert: <message>\n" to standard error.
void reportError(std::string_view message);

// Reports a failed write of the output, with the system's reason.
void reportWriteError(int error);

} // namespace sorviken::cli
