/*
 * Builds the trigger by testing the hotkey's modifier bits in table order, each one set adding its
 * name and a "+", and then appending the key's name from xkbcommon.
 */
#include "PortalTrigger.h"

#include <xkbcommon/xkbcommon.h>

#include <array>
#include <utility>

namespace sorviken::desktop::wayland {

std::string portalTrigger(const Hotkey& hotkey) {
    // The order the shortcut syntax's own examples use.
    static constexpr std::array<std::pair<HotkeyModifier, const char*>, 4> kModifiers = {{
        {kControlModifier, "CTRL"},
        {kAltModifier, "ALT"},
        {kShiftModifier, "SHIFT"},
        {kSuperModifier, "LOGO"},
    }};
    std::string trigger;
    for (const auto& [modifier, name] : kModifiers) {
        if ((hotkey.modifiers & modifier) != 0) {
            trigger += name;
            trigger += '+';
        }
    }
    std::array<char, 64> name{};
    // Without a name for the key the whole trigger is dropped, modifiers included;
    // PortalHotkey::hold() turns the empty string into a refusal.
    if (xkb_keysym_get_name(hotkey.keysym, name.data(), name.size()) <= 0) {
        return {};
    }
    return trigger + name.data();
}

} // namespace sorviken::desktop::wayland
