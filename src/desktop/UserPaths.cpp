/*
 * Finds the user's configuration directory through a lookup function that the caller passes in,
 * with the password database and then the root directory as fallbacks for the home.
 */
#include "UserPaths.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace sorviken::desktop {

namespace {

std::filesystem::path homeDirectory(Environment environment) {
    // An empty HOME counts as unset; otherwise configHome would return the relative path
    // ".config".
    if (const char* home = environment("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return "/";
}

} // namespace

const char* processEnvironment(const char* name) {
    return std::getenv(name);
}

std::filesystem::path configHome(Environment environment) {
    // A relative value is invalid by the rules and is ignored.
    if (const char* configured = environment("XDG_CONFIG_HOME");
        configured != nullptr && configured[0] == '/') {
        return configured;
    }
    return homeDirectory(environment) / ".config";
}

} // namespace sorviken::desktop
