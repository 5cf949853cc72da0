/*
 * Carries hotkey, direction and layout-switch options from the Exec line of the user's autostart
 * entry into the settings file, then rewrites the entry without them. The Exec value is decoded in
 * two layers, string escapes first and argument quoting second, the reverse of the order in which
 * autostartEntryText applies them. The arguments after the program go through the ordinary command
 * line reader, and an option is copied only where the settings file lacks its key. The settings
 * are written before the entry, so the options are stored in their new place before the old one
 * loses them.
 */
#include "AutostartMigration.h"

#include "Autostart.h"
#include "DesktopCommandLine.h"
#include "Settings.h"
#include "UserList.h"

#include <QFile>
#include <QSettings>

namespace sorviken::desktop {

namespace {

// The string value's escapes: \s, \n, \t, \r and \\.
std::string unescapedValue(const std::string& value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        // Stepping past the backslash uses up the pair, so two backslashes followed by n give one
        // backslash and a plain n, not a line feed. The default case drops the backslash and keeps
        // the character after it; a lone backslash at the very end was kept above.
        switch (value[++i]) {
        case 's':
            text += ' ';
            break;
        case 'n':
            text += '\n';
            break;
        case 't':
            text += '\t';
            break;
        case 'r':
            text += '\r';
            break;
        default:
            text += value[i];
        }
    }
    return text;
}

std::optional<std::string> execValueOf(const std::string& entry) {
    std::size_t start = 0;
    while (start < entry.size()) {
        std::size_t end = entry.find('\n', start);
        if (end == std::string::npos) {
            end = entry.size();
        }
        const std::string_view line(entry.data() + start, end - start);
        if (line.starts_with("Exec=")) {
            return unescapedValue(std::string(line.substr(5)));
        }
        start = end + 1;
    }
    return std::nullopt;
}

// Asks whether the key is present, whatever its value, so a choice written in the file counts even
// if it equals a default.
bool fileSets(const std::filesystem::path& path, const char* key) {
    const QSettings file(QFile::decodeName(path.c_str()), QSettings::IniFormat);
    return file.contains(QString::fromLatin1(key));
}

} // namespace

std::vector<std::string> execArguments(const std::string& exec) {
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < exec.size()) {
                current += exec[++i];
            } else {
                current += c;
            }
            continue;
        }
        if (c == ' ') {
            if (inArgument) {
                arguments.push_back(current);
                current.clear();
                inArgument = false;
            }
            continue;
        }
        // Set before the quote is looked at, so that "" yields an empty argument instead of
        // vanishing: "a b" "" c%%d gives three arguments, the second empty and the third c%d.
        inArgument = true;
        if (c == '"') {
            quoted = true;
        } else if (c == '%' && i + 1 < exec.size() && exec[i + 1] == '%') {
            current += '%';
            ++i;
        } else {
            current += c;
        }
    }
    // An unclosed quote discards the arguments already read too, and the caller then leaves the
    // entry alone.
    if (quoted) {
        return {};
    }
    if (inArgument) {
        arguments.push_back(current);
    }
    return arguments;
}

std::string moveAutostartOptionsToSettings(Environment environment, const std::string& program) {
    const std::filesystem::path entryPath = autostartEntryPath(environment);
    std::string unreadable;
    const std::optional<std::string> entry = readUserListFile(entryPath, unreadable);
    if (!entry) {
        return {};
    }
    const auto exec = execValueOf(*entry);
    const std::vector<std::string> command =
        exec ? execArguments(*exec) : std::vector<std::string>{};
    // The first element is the program itself, so fewer than two means no options; a missing Exec
    // line ends here as well.
    if (command.size() < 2) {
        return {};
    }
    const DesktopRequest given =
        readDesktopRequest(std::vector<std::string>(command.begin() + 1, command.end()));
    // A rewritten entry holds --background alone and stops here, so later starts change nothing.
    if (given.action != DesktopRequest::Action::Background ||
        !(given.hotkeyGiven || given.directionGiven || given.switchLayoutGiven)) {
        return {};
    }

    // The file's own choices stand; the entry fills in what it leaves out.
    const std::filesystem::path settingsPath = settingsFilePath(environment);
    SettingsRead read = readSettings(settingsPath);
    if (!read.notWritable.empty()) {
        return "the autostart entry's options could not be moved into the settings: " +
               read.notWritable;
    }
    DesktopSettings settings = read.settings;
    if (given.hotkeyGiven && !fileSets(settingsPath, kHotkeyKey)) {
        settings.hotkey = given.hotkey;
    }
    // One key decides for both fields, so automatic and direction are taken from the same source.
    if (given.directionGiven && !fileSets(settingsPath, kDirectionKey)) {
        settings.automatic = given.automatic;
        settings.direction = given.direction;
    }
    if (given.switchLayoutGiven && !fileSets(settingsPath, kSwitchLayoutKey)) {
        settings.switchLayout = given.switchLayout;
    }
    std::string error;
    if (!writeSettings(settingsPath, settings, error)) {
        return "the autostart entry's options could not be moved into the settings: " + error;
    }
    if (!setAutostartEnabled(environment, true, {program, "--background"}, error)) {
        return "the autostart entry could not be written without its options: " + error;
    }
    return "the autostart entry's options are kept in " + settingsPath.string() +
           " now; the entry runs --background alone";
}

} // namespace sorviken::desktop
