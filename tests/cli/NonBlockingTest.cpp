// sorviken-convert on descriptors in non-blocking mode, as a parent or a
// shell may hand them on: where a read finds no input yet, or a write finds
// no room, the program waits for the descriptor and goes on. Nothing is lost
// and nothing is reported.

#include "RunProgram.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace sorviken::testing {
namespace {

using namespace std::chrono_literals;

void setNonBlocking(int fd) {
    ASSERT_EQ(fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK), 0);
}

// Starts the program with the given descriptors as standard input and output
// and standard error into `errorsPath`.
pid_t startProgram(const std::string& option, int in, int out, const std::string& errorsPath) {
    const pid_t child = fork();
    if (child == 0) {
        const int err = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (err < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0 ||
            dup2(err, STDERR_FILENO) < 0) {
            _exit(127);
        }
        execl(SORVIKEN_CONVERT_PROGRAM, SORVIKEN_CONVERT_PROGRAM, option.c_str(), nullptr);
        _exit(127);
    }
    return child;
}

int exitStatusOf(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Polls `condition` until it holds; false after a generous bound.
template <typename Condition> bool eventually(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

void writeWhole(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        ASSERT_GT(written, 0);
        done += static_cast<std::size_t>(written);
    }
}

TEST(NonBlocking, AnEmptyNonBlockingInputIsWaitedFor) {
    // The second half is written only once the first has come out, so the
    // program's next read finds the pipe empty.
    ScratchDirectory scratch;
    const auto outputPath = scratch.path() / "stdout";
    int input[2];
    ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
    setNonBlocking(input[0]);
    const int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(out, 0);
    const pid_t child =
        startProgram("--eng-rus", input[0], out, (scratch.path() / "stderr").string());
    close(input[0]);
    close(out);

    writeWhole(input[1], "ghbdtn ");
    const bool firstHalfOut = eventually([&] { return readFile(outputPath) == "привет "; });
    writeWhole(input[1], "vbh\n");
    close(input[1]);

    EXPECT_TRUE(firstHalfOut) << readFile(outputPath);
    EXPECT_EQ(exitStatusOf(child), 0);
    EXPECT_EQ(readFile(outputPath), "привет мир\n");
    EXPECT_EQ(readFile(scratch.path() / "stderr"), "");
}

TEST(NonBlocking, AFullNonBlockingOutputIsWaitedFor) {
    // The output pipe is small and not read until it is full, so the
    // program's writes find no room.
    ScratchDirectory scratch;
    std::string text;
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        text += "ghbdtn vbh\n";
        expected += "привет мир\n";
    }
    const auto inputPath = scratch.file("stdin", text);
    const int in = open(inputPath.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(in, 0);
    int output[2];
    ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
    const int capacity = fcntl(output[1], F_SETPIPE_SZ, 4096);
    ASSERT_GT(capacity, 0);
    setNonBlocking(output[1]);
    const pid_t child =
        startProgram("--eng-rus", in, output[1], (scratch.path() / "stderr").string());
    close(in);
    close(output[1]);

    const bool filledUp = eventually([&] {
        int queued = 0;
        return ioctl(output[0], FIONREAD, &queued) == 0 && queued >= capacity;
    });
    std::string got;
    char buffer[65536];
    for (ssize_t n; (n = read(output[0], buffer, sizeof buffer)) > 0;)
        got.append(buffer, n);
    close(output[0]);

    EXPECT_TRUE(filledUp);
    EXPECT_EQ(exitStatusOf(child), 0);
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
    EXPECT_EQ(readFile(scratch.path() / "stderr"), "");
}

} // namespace
} // namespace sorviken::testing
