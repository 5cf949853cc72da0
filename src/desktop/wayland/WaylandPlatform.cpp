#include "WaylandPlatform.h"

#include "FixSelection.h"
#include "KWinLayouts.h"
#include "PortalHotkey.h"
#include "SwayLayouts.h"

#include <cstdlib>

namespace sorviken::desktop::wayland {

int WaylandPlatform::fixSelection(const FixRequest& request) {
    return wayland::fixSelection(request);
}

std::unique_ptr<SessionHotkey> WaylandPlatform::holdHotkey(const Hotkey& hotkey,
                                                           std::string& error) {
    // Where the desktop's portal lends keys of the session (KDE Plasma), it
    // holds the key; elsewhere only the compositor's own settings bind one.
    std::string refusal;
    if (std::unique_ptr<PortalHotkey> held = PortalHotkey::hold(hotkey, refusal)) {
        return held;
    }
    const std::string bindItThere = "bind `sorviken --fix-selection` to " + hotkey.text;
    if (refusal.empty()) {
        error = "a Wayland compositor lends no program a key of the whole session: " + bindItThere +
                " in the compositor's own settings (sway: bindsym " + hotkey.text +
                " exec sorviken --fix-selection)";
    } else {
        error = refusal + "; " + bindItThere +
                " in the desktop's own shortcut settings instead (KDE Plasma: System Settings "
                "→ Shortcuts; sway: bindsym " +
                hotkey.text + " exec sorviken --fix-selection)";
    }
    return nullptr;
}

std::shared_ptr<KeyboardLayouts> WaylandPlatform::keyboardLayouts(std::string& whyNone) const {
    // Long enough for a busy compositor, short enough that a fix that is
    // done already is not held up for long by one that does not answer.
    constexpr std::chrono::milliseconds kAnswerTime{1000};
    if (const char* sway = std::getenv("SWAYSOCK"); sway != nullptr && *sway != '\0') {
        return std::make_shared<SwayLayouts>(sway, kAnswerTime);
    }
    if (auto kwin = KWinLayouts::onSessionBus(kAnswerTime)) {
        return kwin;
    }
    whyNone = "the keyboard layout is not switched after a fix: this compositor gives programs "
              "no way to switch it (sway does through its IPC, KWin through org.kde.keyboard)";
    return nullptr;
}

} // namespace sorviken::desktop::wayland
