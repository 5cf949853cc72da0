/*
 * Tells terminal windows from others by comparing a window's two WM_CLASS names with a list of
 * classes, and picks the paste key by the same comparison against a short fixed list. Built-in and
 * user classes go through one parser. The caller obtains the merged list and passes it to the
 * check, which reads no file itself.
 */
#include "TerminalClasses.h"

#include "ApplicationIdentity.h"
#include "BuiltInRules.h"
#include "UserList.h"
#include "WindowClass.h"

#include <algorithm>

namespace sorviken::desktop {

const std::vector<std::string>& builtInTerminalClasses() {
    // Parsed on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::string> classes = readTerminalList(kBuiltInTerminalList);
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
    // A copy, so the user's names never enter the shared built-in list.
    std::vector<std::string> classes = builtInTerminalClasses();
    std::string warning;
    if (const auto text = readUserListFile(userTerminalListPath(environment), warning)) {
        for (auto& name : readTerminalList(*text)) {
            classes.push_back(std::move(name));
        }
    } else if (!warning.empty()) {
        // With neither text nor a warning, the built-in classes are returned silently.
        warnOnce(warning);
    }
    return classes;
}

bool isTerminal(std::string_view instanceName, std::string_view className,
                const std::vector<std::string>& classes) {
    return std::ranges::any_of(classes, [&](const std::string& listed) {
        return namesWindow(listed, instanceName, className);
    });
}

std::string terminalPasteKey(std::string_view instanceName, std::string_view className) {
    // Terminals of xterm's line, where Shift+Insert pastes and Ctrl+Shift+V
    // does not (xterm sends ^V, the literal-next character, instead).
    static const std::vector<std::string> shiftInsertTerminals = {
        "XTerm", "UXTerm", "xterm-256color", "URxvt", "Rxvt", "Aterm", "Eterm", "St", "st-256color",
    };
    // Any window outside the list gets Ctrl+Shift+V, since nothing here checks that it is a
    // terminal.
    return isTerminal(instanceName, className, shiftInsertTerminals) ? "Shift+Insert"
                                                                     : "Ctrl+Shift+V";
}

} // namespace sorviken::desktop
