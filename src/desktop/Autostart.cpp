#include "Autostart.h"

#include "ApplicationIdentity.h"
#include "FileReplacement.h"
#include "Utf8.h"

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <system_error>

namespace sorviken::desktop {

namespace {

// The desktop entry format's reserved characters: an argument holding any
// of them, or nothing at all, goes in double quotes.
// A carriage return is not reserved, but is quoted all the same so that no
// reader takes it for the end of a line.
constexpr std::string_view kReservedCharacters = " \t\n\r\"'\\><~|&;$*?#()`";

// The escapes of a string value: applied to the Exec key after its quoting.
// Tab, line feed and carriage return have escapes; every other control
// character was refused before.
std::string escapeStringValue(const std::string& value) {
    std::string escaped;
    for (char c : value) {
        if (c == '\\') {
            escaped += "\\\\";
        } else if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\t') {
            escaped += "\\t";
        } else if (c == '\r') {
            escaped += "\\r";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string codePointName(char32_t codePoint) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
    return name;
}

// Why `argument` cannot stand in a desktop entry, or nothing when it can:
// string values are UTF-8 and hold no control character but the escaped
// ones.
std::string unwritableCharacter(const std::string& argument) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(argument.data());
    const auto* end = p + argument.size();
    while (p < end) {
        const Utf8Sequence sequence = readUtf8Sequence(p, end);
        if (sequence.kind != Utf8Sequence::Kind::Character) {
            return "bytes that are not UTF-8";
        }
        const char32_t c = sequence.codePoint;
        const bool escaped = c == '\t' || c == '\n' || c == '\r';
        if (!escaped && (c < 0x20 || (c >= 0x7F && c < 0xA0))) {
            return "the control character " + codePointName(c);
        }
        p += sequence.length;
    }
    return {};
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

std::optional<std::string> autostartEntryText(const std::vector<std::string>& command,
                                              std::string& error) {
    std::string exec;
    for (const auto& argument : command) {
        if (const auto reason = unwritableCharacter(argument); !reason.empty()) {
            error = "a desktop entry cannot hold the command: an argument holds " + reason;
            return std::nullopt;
        }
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
    // A command that no entry can hold is refused before anything is made.
    const auto text = autostartEntryText(command, error);
    if (!text) {
        return false;
    }
    std::filesystem::create_directories(path.parent_path(), failure);
    if (failure) {
        error = "cannot create " + path.parent_path().string() + ": " + failure.message();
        return false;
    }
    // Written beside the entry and renamed over it, so a session starting
    // meanwhile never reads half an entry.
    return replaceFileContents(path, *text, error);
}

} // namespace sorviken::desktop
