#pragma once

// Runs sorviken-convert as its own process, with standard input from a file
// and the output and errors collected in files, so nothing can block.

#include <filesystem>
#include <string>
#include <vector>

namespace sorviken::testing {

// A fresh directory, removed with everything in it when this goes.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes `bytes` into a file of that name and returns its path.
    std::filesystem::path file(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& path);

struct Outcome {
    int exitStatus = -1; // -1 if the program did not exit normally
    // Set when the program was to run as an unprivileged user who cannot
    // reach it (a checkout inside a private directory); it did not run.
    bool unreachableForUnprivilegedUser = false;
    std::string output;
    std::string errors;
    long peakMemoryKilobytes = -1; // with measurePeakMemory: the program's peak resident memory
};

struct Invocation {
    std::vector<std::string> arguments;
    std::string input;      // standard input
    std::string outputPath; // when set, standard output goes there (/dev/full, or a
                            // file of the test's own) and is not collected
    bool outputToClosedPipe = false;
    bool appendToOutput = false;     // open outputPath for appending
    bool asUnprivilegedUser = false; // when run by root, run the program as nobody
    // Runs the program under GNU time (TIME_PROGRAM), which forks it from its
    // own small process: a child forked from the test itself would count the
    // test's memory too.
    bool measurePeakMemory = false;
};

Outcome runProgram(const Invocation& run);

// Shorthand: the arguments and standard input.
Outcome runProgram(std::vector<std::string> arguments, std::string input = "");

} // namespace sorviken::testing
