#include "FileReplacement.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorviken::desktop {

namespace {

bool writeAll(int descriptor, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(descriptor, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The rename is only durable once the folder that holds the name is synced.
void syncFolder(const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

} // namespace

bool replaceFileContents(const std::filesystem::path& path, std::string_view contents,
                         std::string& error) {
    // mkstemp makes a new name and creates it exclusively: whatever lies
    // in the folder already, a link included, is never opened.
    std::string temporaryName = std::filesystem::path(path).concat(".XXXXXX").string();
    const int descriptor = ::mkostemp(temporaryName.data(), O_CLOEXEC);
    if (descriptor < 0) {
        error = "cannot write " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    const auto fail = [&](int code) {
        error = "cannot write " + path.string() + ": " + std::strerror(code);
        ::unlink(temporaryName.c_str());
        return false;
    };
    if (!writeAll(descriptor, contents) || ::fchmod(descriptor, 0644) != 0 ||
        ::fsync(descriptor) != 0) {
        const int code = errno;
        ::close(descriptor);
        return fail(code);
    }
    if (::close(descriptor) != 0) {
        return fail(errno);
    }
    if (::rename(temporaryName.c_str(), path.c_str()) != 0) {
        return fail(errno);
    }
    syncFolder(path.parent_path());
    return true;
}

} // namespace sorviken::desktop
