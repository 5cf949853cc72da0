/*
 * Supplies one shared, read-only list of terminal app ids.
 */
#include "TerminalAppIds.h"

namespace sorviken::desktop::wayland {

const std::vector<std::string>& terminalAppIds() {
    // Built once, on the first call, so the returned reference stays valid until exit.
    static const std::vector<std::string> appIds = {
        "com.mitchellh.ghostty", "org.gnome.Terminal",     "org.kde.konsole",
        "org.kde.yakuake",       "org.codeberg.dnkl.foot", "org.xfce.terminal",
    };
    return appIds;
}

} // namespace sorviken::desktop::wayland
