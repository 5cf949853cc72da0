#include "UserWords.h"

#include "Abbreviations.h"
#include "Utf8.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorviken::detection {

namespace {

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
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
            return line.substr(0, i);
        }
    }
    return line;
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The word in small letters; a byte that is no UTF-8 ends it, since no
// word of a line matches it.
std::u32string folded(std::string_view word) {
    std::u32string out;
    const auto* p = reinterpret_cast<const std::uint8_t*>(word.data());
    const auto* end = p + word.size();
    while (p < end) {
        const Utf8Sequence s = readUtf8Sequence(p, end);
        if (s.kind != Utf8Sequence::Kind::Character) {
            return {};
        }
        out.push_back(smallLetter(s.codePoint));
        p += s.length;
    }
    return out;
}

} // namespace

void UserWords::add(std::unordered_set<std::u32string>& words, std::string_view list) {
    while (!list.empty()) {
        const std::size_t end = list.find('\n');
        const std::string_view line = list.substr(0, end);
        list = end == std::string_view::npos ? std::string_view{} : list.substr(end + 1);
        const std::u32string word = folded(trimmed(withoutComment(line)));
        if (!word.empty()) {
            words.insert(word);
        }
    }
}

void UserWords::addKept(std::string_view list) {
    add(kept_, list);
}

void UserWords::addKnown(std::string_view list) {
    add(known_, list);
}

bool UserWords::holds(const std::unordered_set<std::u32string>& words, const char32_t* letters,
                      std::size_t size) {
    if (words.empty() || size == 0) {
        return false;
    }
    std::u32string word(letters, size);
    for (char32_t& c : word) {
        c = smallLetter(c);
    }
    return words.contains(word);
}

bool UserWords::keeps(const char32_t* letters, std::size_t size) const {
    return holds(kept_, letters, size);
}

bool UserWords::knows(const char32_t* letters, std::size_t size) const {
    return holds(known_, letters, size);
}

std::string readUserWordList(const std::filesystem::path& path, std::string& warning) {
    warning.clear();
    const auto refuse = [&](const std::string& reason) {
        warning = "ignoring " + path.string() + ": " + reason;
        return std::string();
    };
    // O_NONBLOCK: opening a pipe for reading waits for a writer otherwise.
    // O_NOCTTY: a terminal device must not become the controlling one.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        return errno == ENOENT ? std::string() : refuse(std::strerror(errno));
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return refuse(std::strerror(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        return refuse("not a regular file");
    }
    if (static_cast<std::uintmax_t>(status.st_size) > kMaxUserWordListBytes) {
        return refuse("larger than 1 MB");
    }
    // The size is checked again while reading: the file may grow meanwhile.
    std::string text;
    char chunk[16384];
    for (;;) {
        const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return refuse(std::strerror(errno));
        }
        if (got == 0) {
            break;
        }
        text.append(chunk, static_cast<std::size_t>(got));
        if (text.size() > kMaxUserWordListBytes) {
            return refuse("larger than 1 MB");
        }
    }
    return text;
}

UserWords readUserWords(const std::filesystem::path& folder, std::vector<std::string>& warnings) {
    UserWords words;
    std::string warning;
    words.addKept(readUserWordList(folder / kKeepWordsFile, warning));
    if (!warning.empty()) {
        warnings.push_back(warning);
    }
    words.addKnown(readUserWordList(folder / kKnownWordsFile, warning));
    if (!warning.empty()) {
        warnings.push_back(warning);
    }
    return words;
}

} // namespace sorviken::detection
