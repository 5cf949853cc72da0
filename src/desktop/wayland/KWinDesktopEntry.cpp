/*
 * Builds the text that explains a KWin refusal by looking for installed desktop entries that start
 * the running program. The folder list comes from the XDG variables. Each .desktop file below
 * those folders is reduced to its command and its interface list, and is kept only if the command
 * resolves to the given executable. The kept entries are then compared with the refused interface
 * names, and the outcome decides which advice the message ends with. Nothing is cached or written,
 * so each call sees the entries as they are on disk.
 */
#include "KWinDesktopEntry.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace sorviken::desktop::wayland {

namespace {

namespace fs = std::filesystem;

struct Entry {
    std::string file;
    std::string exec;                    // the first word of Exec
    std::vector<std::string> interfaces; // X-KDE-Wayland-Interfaces
};

// Empty items are dropped, so "a,,b," gives a and b, and an empty text gives an empty list.
std::vector<std::string> splitList(const std::string& text, char separator) {
    std::vector<std::string> items;
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, separator)) {
        if (!item.empty()) {
            items.push_back(item);
        }
    }
    return items;
}

// The keys of the [Desktop Entry] group that KWin reads; none where the
// file is no such entry.
std::optional<Entry> readEntry(const fs::path& path) {
    std::ifstream file(path);
    std::string line;
    bool inMainGroup = false;
    Entry entry{path.string(), {}, {}};
    while (std::getline(file, line)) {
        if (line.starts_with('[')) {
            // Other groups, such as those for desktop actions, may have an Exec of their own; each
            // header line switches the flag so that their keys are not taken for the main ones.
            inMainGroup = line == "[Desktop Entry]";
        } else if (inMainGroup && line.starts_with("Exec=")) {
            const std::string command = line.substr(5);
            // A quoted path keeps its spaces.
            if (command.starts_with('"')) {
                // For "/a b" -x the closing quote is at index 5, so four characters from index 1
                // are taken: /a b.
                entry.exec = command.substr(1, command.find('"', 1) - 1);
            } else {
                // Without a space, find gives npos and substr takes the whole command.
                entry.exec = command.substr(0, command.find(' '));
            }
        } else if (inMainGroup && line.starts_with("X-KDE-Wayland-Interfaces=")) {
            // 25 is the length of the key with its equals sign.
            entry.interfaces = splitList(line.substr(25), ',');
        }
    }
    // An entry without a command can't be matched to a program, so it counts as none; an empty
    // interface list is kept, since the message reports it as lacking.
    if (entry.exec.empty()) {
        return std::nullopt;
    }
    return entry;
}

bool samePath(const std::string& exec, const std::string& executable) {
    std::error_code error;
    // KWin does not search PATH: only an absolute path names the program.
    if (!fs::path(exec).is_absolute()) {
        return false;
    }
    // Resolves symbolic links in Exec, so a link to the program matches too. Only this side is
    // resolved: executable must already be a resolved path. A file that doesn't exist sets error
    // and counts as no match.
    const fs::path resolved = fs::canonical(exec, error);
    return !error && resolved == fs::path(executable);
}

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items) {
        text += (text.empty() ? "" : ",") + item;
    }
    return text;
}

} // namespace

// The order matters to kwinRefusalMessage, which suggests the first folder as the place for a new
// entry.
std::vector<std::string> applicationFolders() {
    std::vector<std::string> folders;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A variable that is set but empty counts as unset, here and for XDG_DATA_DIRS below.
    if (dataHome != nullptr && *dataHome != '\0') {
        folders.push_back(std::string(dataHome) + "/applications");
    } else if (home != nullptr) {
        folders.push_back(std::string(home) + "/.local/share/applications");
    }
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    for (const auto& folder : splitList(
             dataDirs != nullptr && *dataDirs != '\0' ? dataDirs : "/usr/local/share:/usr/share",
             ':')) {
        folders.push_back(folder + "/applications");
    }
    return folders;
}

std::string kwinRefusalMessage(const std::vector<std::string>& refused,
                               const std::string& executable,
                               const std::vector<std::string>& folders) {
    std::string found;
    for (const auto& folder : folders) {
        std::error_code error;
        // The error_code overloads keep a missing or unreadable folder from throwing: the error
        // ends the walk of that folder only, and the next one starts with a fresh code.
        for (fs::recursive_directory_iterator file(folder, error), end; !error && file != end;
             file.increment(error)) {
            if (file->path().extension() != ".desktop") {
                continue;
            }
            const auto entry = readEntry(file->path());
            if (!entry || !samePath(entry->exec, executable)) {
                continue;
            }
            std::vector<std::string> lacking;
            for (const auto& name : refused) {
                if (std::find(entry->interfaces.begin(), entry->interfaces.end(), name) ==
                    entry->interfaces.end()) {
                    lacking.push_back(name);
                }
            }
            // Every matching entry adds its own clause, so an entry in a personal folder and one
            // in a system folder are both reported.
            found += "; the entry " + entry->file +
                     (lacking.empty()
                          ? " lists them, yet KWin refused them (its log tells why, with "
                            "QT_LOGGING_RULES=kwin_core.debug=true)"
                          : " does not list " + joined(lacking) + " in X-KDE-Wayland-Interfaces");
        }
    }
    const std::string told =
        "KWin lends " + joined(refused) +
        " only to a program whose installed desktop entry lists them in "
        "X-KDE-Wayland-Interfaces and starts its Exec with the program's absolute path, here " +
        executable;
    if (!found.empty()) {
        return told + found + "; nothing was changed";
    }
    return told +
           "; no desktop entry does (the installed package has one for the installed program, "
           "org.sorviken.sorviken.FixSelection.desktop): add one with Exec=" +
           executable + " --fix-selection and X-KDE-Wayland-Interfaces=" + joined(refused) +
           " to " + (folders.empty() ? std::string("~/.local/share/applications") : folders[0]) +
           "; nothing was changed";
}

} // namespace sorviken::desktop::wayland
