#include "TerminalClasses.h"

#include "ApplicationIdentity.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace sorviken::desktop {

namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

} // namespace

const std::vector<std::string>& builtInTerminalClasses() {
    static const std::vector<std::string> classes = {
        "Alacritty",
        "Eterm",
        "Gnome-terminal",
        "Guake",
        "Konsole",
        "Lxterminal",
        "Mate-terminal",
        "QTerminal",
        "Rxvt",
        "Sakura",
        "St",
        "Terminator",
        "Terminology",
        "Termite",
        "Tilda",
        "Tilix",
        "URxvt",
        "UXTerm",
        "XTerm",
        "Xfce4-terminal",
        "Yakuake",
        "com.gexperts.Tilix",
        "cool-retro-term",
        "deepin-terminal",
        "foot",
        "footclient",
        "io.elementary.terminal",
        "kgx",
        "kitty",
        "org.gnome.Console",
        "org.gnome.Ptyxis",
        "org.wezfurlong.wezterm",
        "st-256color",
        "x-terminal-emulator",
        "xterm-256color",
        "Aterm",
    };
    return classes;
}

std::filesystem::path userTerminalListPath(Environment environment) {
    return configHome(environment) / kApplicationId / "terminals";
}

std::vector<std::string> readTerminalList(std::string_view text) {
    std::vector<std::string> classes;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        std::string_view name = line;
        name = trimmed(name.substr(0, name.find('#')));
        if (!name.empty()) {
            classes.emplace_back(name);
        }
    }
    return classes;
}

std::vector<std::string> terminalClasses(Environment environment) {
    std::vector<std::string> classes = builtInTerminalClasses();
    std::ifstream file(userTerminalListPath(environment));
    if (file) {
        std::ostringstream text;
        text << file.rdbuf();
        for (auto& name : readTerminalList(text.str())) {
            classes.push_back(std::move(name));
        }
    }
    return classes;
}

bool isTerminal(std::string_view instanceName, std::string_view className,
                const std::vector<std::string>& classes) {
    return std::ranges::any_of(classes, [&](const std::string& listed) {
        return (!instanceName.empty() && equalIgnoringCase(listed, instanceName)) ||
               (!className.empty() && equalIgnoringCase(listed, className));
    });
}

} // namespace sorviken::desktop
