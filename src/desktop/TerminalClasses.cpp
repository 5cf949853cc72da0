#include "TerminalClasses.h"

#include "ApplicationIdentity.h"
#include "UserList.h"

#include <algorithm>
#include <cctype>

namespace sorviken::desktop {

namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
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
    for (const auto& line : userListLines(text)) {
        classes.emplace_back(line.text);
    }
    return classes;
}

std::vector<std::string> terminalClasses(Environment environment) {
    std::vector<std::string> classes = builtInTerminalClasses();
    std::string warning;
    if (const auto text = readUserListFile(userTerminalListPath(environment), warning)) {
        for (auto& name : readTerminalList(*text)) {
            classes.push_back(std::move(name));
        }
    } else if (!warning.empty()) {
        warnOnce(warning);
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
