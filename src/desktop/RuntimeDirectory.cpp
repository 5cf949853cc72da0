#include "RuntimeDirectory.h"

#include "ApplicationIdentity.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace sorviken::desktop {

std::string whyNotPrivate(const std::filesystem::path& path) {
    struct stat status {};
    // lstat: a link is refused whatever it points to, since its target can
    // be changed under us.
    if (lstat(path.c_str(), &status) != 0) {
        return path.string() + ": " + std::strerror(errno);
    }
    if (S_ISLNK(status.st_mode)) {
        return path.string() + " is a symbolic link";
    }
    if (!S_ISDIR(status.st_mode)) {
        return path.string() + " is not a folder";
    }
    if (status.st_uid != geteuid()) {
        return path.string() + " belongs to another user (uid " + std::to_string(status.st_uid) +
               ")";
    }
    if ((status.st_mode & 07777) != S_IRWXU) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
        return path.string() + " has mode " + mode + ", not 0700";
    }
    return {};
}

RuntimeDirectory privateRuntimeDirectory(Environment environment,
                                         const std::filesystem::path& temporaryRoot) {
    std::string runtimeProblem = "XDG_RUNTIME_DIR is not set";
    if (const char* runtime = environment("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime) {
        if (runtime[0] != '/') {
            runtimeProblem = std::string("XDG_RUNTIME_DIR (") + runtime + ") is not absolute";
        } else if (runtimeProblem = whyNotPrivate(runtime); runtimeProblem.empty()) {
            return {runtime, {}};
        }
    }

    const std::filesystem::path fallback =
        temporaryRoot / (std::string(kApplicationId) + "-" + std::to_string(geteuid()));
    // Made private from the start; one that exists already is checked as it
    // is, never repaired, since whoever made it may still hold it open.
    if (mkdir(fallback.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
        return {{},
                runtimeProblem + ", and " + fallback.string() +
                    " cannot be made: " + std::strerror(errno)};
    }
    if (std::string problem = whyNotPrivate(fallback); !problem.empty()) {
        return {{}, runtimeProblem + ", and " + problem + "; refusing to use it"};
    }
    return {fallback, {}};
}

} // namespace sorviken::desktop
