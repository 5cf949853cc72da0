#include "WaylandPlatform.h"

#include "FixSelection.h"

namespace sorviken::desktop::wayland {

int WaylandPlatform::fixSelection(const FixRequest& request) {
    return wayland::fixSelection(request);
}

std::unique_ptr<SessionHotkey> WaylandPlatform::holdHotkey(const Hotkey& hotkey,
                                                           std::string& error) {
    error = "a Wayland compositor lends no program a key of the whole session: bind "
            "`sorviken --fix-selection` to " +
            hotkey.text + " in the compositor's own settings (sway: bindsym " + hotkey.text +
            " exec sorviken --fix-selection)";
    return nullptr;
}

} // namespace sorviken::desktop::wayland
