#include "Filter.h"

#include "ChunkConverter.h"
#include "EncodingHint.h"
#include "SystemIo.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sorviken::cli {

namespace {

// One run of the filter: the inputs in turn through one converter to
// standard output, remembering whether any input failed.
class FilterRun {
public:
    explicit FilterRun(const FilterOptions& options)
        : converter_(options, kChunkSize), input_(new (kInputAlignment) char[kChunkSize]),
          hintsEncoding_(options.encoding == Encoding::Utf8) {
        struct stat status {};
        outputIsFile_ = fstat(STDOUT_FILENO, &status) == 0 && S_ISREG(status.st_mode);
        output_ = status;
    }

    // Converts one input; false when the output failed and the run must end.
    bool convertInput(const std::string& name) {
        const bool standardInput = name == "-";
        const std::string shownName = standardInput ? "standard input" : name;
        const int fd = standardInput ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            reportUnreadable(shownName, errno);
            return true;
        }
        bool outputFine = true;
        if (isTheOutputItself(fd)) {
            // Reading on would read back what is written, without end.
            readFailed_ = true;
            reportError(shownName + ": input file is output file");
        } else {
            (void)posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
            EncodingHint hint;
            outputFine = pump(fd, shownName, hint);
            if (hintsEncoding_ && hint.readsAsWindows1251()) {
                reportError(shownName +
                            ": not UTF-8, but it reads as Windows-1251 Cyrillic, which was left as "
                            "it was; convert it with --encoding windows-1251");
            }
        }
        if (!standardInput) {
            ::close(fd);
        }
        return outputFine;
    }

    // Writes what is held back at the end and closes the output; false when
    // the output failed.
    bool finish() {
        if (!write(converter_.finish())) {
            return false;
        }
        if (::close(STDOUT_FILENO) != 0) {
            reportWriteError(errno);
            return false;
        }
        return true;
    }

    bool readFailed() const { return readFailed_; }

private:
    bool pump(int fd, const std::string& shownName, EncodingHint& hint) {
        for (;;) {
            const ssize_t got = readSome(fd, input_.get(), kChunkSize);
            if (got < 0) {
                reportUnreadable(shownName, errno);
                return true;
            }
            if (got == 0) {
                return true;
            }
            if (hintsEncoding_) {
                hint.look({input_.get(), static_cast<std::size_t>(got)});
            }
            if (!write(converter_.convert({input_.get(), static_cast<std::size_t>(got)}))) {
                return false;
            }
        }
    }

    bool write(std::string_view bytes) {
        if (const int error = writeAll(STDOUT_FILENO, bytes); error != 0) {
            reportWriteError(error);
            return false;
        }
        return true;
    }

    bool isTheOutputItself(int fd) const {
        struct stat status {};
        if (!outputIsFile_ || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
            status.st_dev != output_.st_dev || status.st_ino != output_.st_ino) {
            return false;
        }
        // An output already read past, as in "< f > f", is harmless.
        return lseek(fd, 0, SEEK_CUR) < status.st_size;
    }

    void reportUnreadable(const std::string& shownName, int error) {
        readFailed_ = true;
        reportError(shownName + ": " + std::string(reasonOf(error)));
    }

    ChunkConverter converter_;
    // The input starts at a cache line, so that a vector kernel's loads of
    // its blocks, 64 bytes from the chunk's start, each lie on one line.
    static constexpr std::align_val_t kInputAlignment{64};
    struct AlignedDelete {
        void operator()(char* p) const { ::operator delete[](p, kInputAlignment); }
    };
    std::unique_ptr<char[], AlignedDelete> input_;
    bool outputIsFile_ = false;
    struct stat output_ {};
    bool readFailed_ = false;
    bool hintsEncoding_;
};

} // namespace

int runFilter(const FilterOptions& options) {
    FilterRun run(options);
    const std::vector<std::string> standardInputOnly = {"-"};
    for (const std::string& name : options.files.empty() ? standardInputOnly : options.files) {
        if (!run.convertInput(name)) {
            return 1;
        }
    }
    if (!run.finish()) {
        return 1;
    }
    return run.readFailed() ? 1 : 0;
}

} // namespace sorviken::cli
