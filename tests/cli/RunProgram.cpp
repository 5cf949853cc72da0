/*
 * Runs the program in a forked child whose standard streams are files in a scratch directory, then
 * gathers what it left behind into an Outcome. The input is written before the fork, the child
 * redirects its descriptors and replaces itself with the program, and the parent waits for it to
 * end before reading any file. All reading has to happen inside runProgram, as the scratch
 * directory is deleted when it returns.
 */
#include "RunProgram.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sorviken::testing {

namespace {
// The child's exit status when the unprivileged user may not execute the
// program; no status of the program itself is above 2.
constexpr int kUnreachableStatus = 125;
} // namespace

ScratchDirectory::ScratchDirectory() {
    // mkdtemp overwrites the six X characters in place, so it needs this writable string, which
    // afterwards holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "sorviken-cli-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a scratch directory");
    }
    path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    // Gives the owner full rights again first, since a directory without them could not be
    // emptied. Both calls take an error code because a destructor must not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path ScratchDirectory::file(const std::string& name,
                                             const std::string& bytes) const {
    const auto path = path_ / name;
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// A file that cannot be opened reads as an empty string.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

Outcome runProgram(const Invocation& run) {
    ScratchDirectory scratch;
    const auto inputPath = scratch.file("stdin", run.input);
    const auto outputPath =
        run.outputPath.empty() ? scratch.path() / "stdout" : std::filesystem::path(run.outputPath);
    const auto errorsPath = scratch.path() / "stderr";

    const auto peakMemoryPath = scratch.path() / "peak-memory";
    std::vector<std::string> argumentStrings = {SORVIKEN_CONVERT_PROGRAM};
    if (run.measurePeakMemory) {
        // Goes in front, so that time becomes argv[0] and the program its argument. The figure
        // gets a file of its own; otherwise it would mix with the standard error that tests
        // compare.
        argumentStrings.insert(argumentStrings.begin(), {TIME_PROGRAM, "--format=%M",
                                                         "--output=" + peakMemoryPath.string()});
    }
    argumentStrings.insert(argumentStrings.end(), run.arguments.begin(), run.arguments.end());
    // These pointers lead into argumentStrings, which must not change from here until execv. The
    // list has to end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : argumentStrings)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // A pipe whose reading end is closed before the program starts, so its
    // first write fails.
    int closedPipe[2] = {-1, -1};
    if (run.outputToClosedPipe) {
        if (pipe(closedPipe) != 0) {
            ADD_FAILURE() << "pipe failed";
            return {};
        }
        // Closed before the fork, or the child would inherit a reading end and its writes would
        // not fail.
        close(closedPipe[0]);
    }

    const pid_t child = fork();
    // Each way out of the child is execv or _exit; a plain exit would run the test process's own
    // cleanup a second time.
    if (child == 0) {
        const int in = open(inputPath.c_str(), O_RDONLY);
        const int outFlags = O_WRONLY | O_CREAT | (run.appendToOutput ? O_APPEND : O_TRUNC);
        const int out =
            run.outputToClosedPipe ? closedPipe[1] : open(outputPath.c_str(), outFlags, 0644);
        const int err = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0)
            _exit(127);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        // Should the program ever loop on its own output, it stops here.
        const rlimit fileSize = {64 << 20, 64 << 20};
        // The limit outlives execv. Going past 64 MiB raises SIGXFSZ, which by default kills the
        // program, and exitStatus then stays -1.
        setrlimit(RLIMIT_FSIZE, &fileSize);
        if (run.asUnprivilegedUser && geteuid() == 0) {
            constexpr id_t kNobody = 65534;
            // The order matters: once setuid has given up root, the groups could no longer be
            // changed.
            if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
                _exit(127);
            // Asked after the switch, so the answer holds for the unprivileged user.
            if (access(argv[0], X_OK) != 0)
                _exit(kUnreachableStatus);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (run.outputToClosedPipe) {
        close(closedPipe[1]);
    }

    Outcome outcome;
    int status = 0;
    // The test for a failed fork comes first, because waitpid(-1) would wait for any child.
    if (child < 0 || waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "could not run " << SORVIKEN_CONVERT_PROGRAM;
        return outcome;
    }
    if (WIFEXITED(status))
        outcome.exitStatus = WEXITSTATUS(status);
    if (run.measurePeakMemory) {
        // The figure is the last line; a failed program's status comes before it.
        std::istringstream lines(readFile(peakMemoryPath));
        for (std::string line; std::getline(lines, line);) {
            // Lines that begin with a letter, such as a message about the exit status, are
            // skipped, and the last number wins.
            if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) {
                outcome.peakMemoryKilobytes = std::stol(line);
            }
        }
    }
    if (run.asUnprivilegedUser && outcome.exitStatus == kUnreachableStatus) {
        outcome.unreachableForUnprivilegedUser = true;
    }
    // Otherwise the output went to the caller's own path or into the closed pipe, and there is
    // nothing to collect.
    if (run.outputPath.empty() && !run.outputToClosedPipe)
        outcome.output = readFile(outputPath);
    outcome.errors = readFile(errorsPath);
    return outcome;
}

Outcome runProgram(std::vector<std::string> arguments, std::string input) {
    Invocation run;
    run.arguments = std::move(arguments);
    run.input = std::move(input);
    return runProgram(run);
}

} // namespace sorviken::testing
