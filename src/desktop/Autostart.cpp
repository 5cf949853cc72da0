#include "Autostart.h"

#include "ApplicationIdentity.h"
#include "FileReplacement.h"

#include <string_view>
#include <system_error>

namespace sorviken::desktop {

namespace {

// The desktop entry format's reserved characters: an argument holding any
// of them, or nothing at all, goes in double quotes.
constexpr std::string_view kReservedCharacters = " \t\n\"'\\><~|&;$*?#()`";

// The escapes of a string value: applied to the Exec key after its quoting.
std::string escapeStringValue(const std::string& value) {
    std::string escaped;
    for (char c : value) {
        if (c == '\\') {
            escaped += "\\\\";
        } else if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\t') {
            escaped += "\\t";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

std::filesystem::path autostartEntryPath(Environment environment) {
    return configHome(environment) / "autostart" / (std::string(kApplicationId) + ".desktop");
}

std::string quoteExecArgument(const std::string& argument) {
    std::string body;
    for (char c : argument) {
        // A lone % would start a field code such as %f.
        if (c == '%') {
            body += "%%";
        } else {
            body += c;
        }
    }
    if (!body.empty() && body.find_first_of(kReservedCharacters) == std::string::npos) {
        return body;
    }
    std::string quoted = "\"";
    for (char c : body) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

std::string autostartEntryText(const std::vector<std::string>& command) {
    std::string exec;
    for (const auto& argument : command) {
        if (!exec.empty()) {
            exec += ' ';
        }
        exec += quoteExecArgument(argument);
    }
    std::string text = "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += std::string("Name=") + kApplicationTitle + "\n";
    text += "Comment=Fixes text typed in the wrong keyboard layout, by a hotkey\n";
    text += "Exec=" + escapeStringValue(exec) + "\n";
    text += std::string("Icon=") + kApplicationId + "\n";
    text += "Terminal=false\n";
    text += "NoDisplay=true\n";
    text += "X-GNOME-Autostart-enabled=true\n";
    return text;
}

bool autostartEnabled(Environment environment) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(autostartEntryPath(environment), ignored);
}

bool setAutostartEnabled(Environment environment, bool enabled,
                         const std::vector<std::string>& command, std::string& error) {
    const auto path = autostartEntryPath(environment);
    std::error_code failure;
    if (!enabled) {
        std::filesystem::remove(path, failure);
        if (failure) {
            error = "cannot remove " + path.string() + ": " + failure.message();
            return false;
        }
        return true;
    }
    std::filesystem::create_directories(path.parent_path(), failure);
    if (failure) {
        error = "cannot create " + path.parent_path().string() + ": " + failure.message();
        return false;
    }
    // Written beside the entry and renamed over it, so a session starting
    // meanwhile never reads half an entry.
    return replaceFileContents(path, autostartEntryText(command), error);
}

} // namespace sorviken::desktop
