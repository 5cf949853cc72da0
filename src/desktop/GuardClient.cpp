#include "GuardClient.h"

#include "DetachedProcess.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace sorviken::desktop {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kStartTime = std::chrono::seconds(5);
constexpr auto kAnswerTime = std::chrono::seconds(5);

} // namespace

std::optional<GuardClient> GuardClient::start(int closeInChild,
                                              const std::function<void(MessageChannel&)>& runGuard,
                                              std::string& error) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        error = "cannot start the process that holds the clipboard";
        return std::nullopt;
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        error = "cannot start the process that holds the clipboard";
        return std::nullopt;
    }
    if (child == 0) {
        close(ends[0]);
        // Kept open here, the fix's connection would not end with the fix.
        close(closeInChild);
        detachFromCaller();
        MessageChannel channel(ends[1]);
        runGuard(channel);
        _exit(1);
    }
    close(ends[1]);
    GuardClient guard{MessageChannel(ends[0])};
    const auto ready = guard.channel_.receive(Clock::now() + kStartTime);
    if (!ready || ready->type != kReady) {
        error = "the process that holds the clipboard did not start";
        return std::nullopt;
    }
    return guard;
}

bool GuardClient::serve(const std::string& text) {
    if (!channel_.send(kServe, text)) {
        return false;
    }
    const auto answer = channel_.receive(Clock::now() + kAnswerTime);
    return answer && answer->type == kOwned;
}

PasteFetch GuardClient::waitForPaste(const std::function<void()>& late) {
    channel_.send(kPasteSent);
    for (;;) {
        // The guard answers within its grace time, and ends the channel if
        // it goes.
        const auto answer = channel_.receive(Clock::now() + std::chrono::minutes(10));
        if (!answer) {
            return PasteFetch::NotFetched;
        }
        if (answer->type == kPasteLate) {
            late();
            continue;
        }
        if (answer->type == kPasteUnseen) {
            return PasteFetch::Unseen;
        }
        const PasteFetch fetch =
            answer->type == kPasted ? PasteFetch::Fetched : PasteFetch::NotFetched;
        awaitEnd();
        return fetch;
    }
}

void GuardClient::awaitEnd() {
    // The clipboard is back, or handed to a manager, before the fix
    // reports; the guard ends the channel once it has nothing left to do
    // but serve the clipboard.
    const auto deadline = Clock::now() + kAnswerTime;
    while (channel_.open() && Clock::now() < deadline) {
        channel_.receive(deadline);
    }
    channel_.close();
}

void GuardClient::restore() {
    if (channel_.send(kRestore)) {
        awaitEnd();
    }
}

void GuardClient::leave() {
    if (channel_.send(kLeave)) {
        awaitEnd();
    }
}

void GuardClient::undoLateCopy() {
    if (channel_.send(kUndoLateCopy)) {
        channel_.close();
    }
}

} // namespace sorviken::desktop
