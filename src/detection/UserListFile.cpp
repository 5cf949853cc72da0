/*
 * Loads a list through a bounded read and cuts its text into numbered entries. The file is opened
 * first and examined through the same descriptor, so the checks of type and size concern the very
 * file that is read, even if the path is replaced meanwhile. The entries are views, so the text
 * must outlive them.
 */
#include "UserListFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorviken::detection {

namespace {

// The \r is here so that lines ending in CRLF lose it; \n is not needed, as the lines are split at
// it.
constexpr std::string_view kBlanks = " \t\r";

// Closes the descriptor on every return path. Copying is deleted because two owners would close
// the same number twice.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

std::string_view withoutComment(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        // A '#' inside a word stays: "c#" is kept whole, while "word # note" is cut to "word " and
        // trimmed later.
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
            return line.substr(0, i);
        }
    }
    return line;
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

} // namespace

std::optional<std::string> readUserListFile(const std::filesystem::path& path,
                                            std::string& warning) {
    // Cleared first, so that a caller can reuse one string and a missing file leaves it empty.
    warning.clear();
    const auto refuse = [&](const std::string& reason) {
        warning = "ignoring " + path.string() + ": " + reason;
        return std::nullopt;
    };
    // O_NONBLOCK: opening a pipe for reading waits for a writer otherwise.
    // O_NOCTTY: a terminal device must not become the controlling one.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        return refuse(std::strerror(errno));
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return refuse(std::strerror(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        return refuse("not a regular file");
    }
    if (static_cast<std::uintmax_t>(status.st_size) > kMaxUserListBytes) {
        return refuse("larger than 1 MB");
    }
    // The size is checked again while reading: the file may grow meanwhile.
    std::string text;
    char chunk[16384];
    for (;;) {
        const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            // A signal interrupted the read before any byte arrived, so it is tried again.
            continue;
        }
        if (got < 0) {
            return refuse(std::strerror(errno));
        }
        if (got == 0) {
            break;
        }
        text.append(chunk, static_cast<std::size_t>(got));
        // A file of exactly the limit is accepted; the text can pass it by one chunk at most
        // before it is refused.
        if (text.size() > kMaxUserListBytes) {
            return refuse("larger than 1 MB");
        }
    }
    return text;
}

std::vector<UserListLine> userListLines(std::string_view text) {
    std::vector<UserListLine> lines;
    int number = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const auto line = text.substr(0, end);
        // Without a final newline, the rest is the last line, and the empty view ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Blank and comment lines are counted too: in "a\n\nb" the entry b is number 3.
        ++number;
        if (const auto content = trimmed(withoutComment(line)); !content.empty()) {
            lines.push_back({number, content});
        }
    }
    return lines;
}

} // namespace sorviken::detection
