/*
 * Finds the folder of the user's word lists from the environment, then the password database, and
 * reads the lists from it, sending warnings to standard error, apart from the converted text.
 */
#include "UserWordsFolder.h"

#include "ApplicationIdentity.h"
#include "SystemIo.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace sorviken::cli {

std::filesystem::path userWordsFolder() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome != nullptr && configHome[0] == '/') {
        return std::filesystem::path(configHome) / kApplicationId;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        // Asked only when HOME is unset or empty. pw_dir belongs to the C library and a later
        // getpwuid() may overwrite it, so it is copied into a path before returning.
        const passwd* entry = ::getpwuid(::getuid());
        home = entry != nullptr ? entry->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] == '\0') {
        return {};
    }
    return std::filesystem::path(home) / ".config" / kApplicationId;
}

detection::UserWords readUserWordsOrWarn() {
    const std::filesystem::path folder = userWordsFolder();
    if (folder.empty()) {
        return {};
    }
    std::vector<std::string> warnings;
    detection::UserWords words = detection::readUserWords(folder, warnings);
    for (const std::string& warning : warnings) {
        reportError(warning);
    }
    return words;
}

} // namespace sorviken::cli
