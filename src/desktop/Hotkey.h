#pragma once

// A key combination: one key symbol (numbered as xkb numbers them, which
// X11 and Wayland share) and the exact modifiers held with it. Users write
// it in Qt's key-sequence form, "Pause", "Ctrl+Shift+K", "Meta+F12". Each
// window system maps the modifiers to its own.

#include <cstdint>
#include <optional>
#include <string>

namespace sorviken::desktop {

// The modifiers a hotkey may hold.
enum HotkeyModifier : std::uint16_t {
    kShiftModifier = 1 << 0,
    kControlModifier = 1 << 1,
    kAltModifier = 1 << 2,
    kSuperModifier = 1 << 3,
};

struct Hotkey {
    std::uint32_t keysym = 0;
    std::uint16_t modifiers = 0;
    std::string text; // as the user wrote it, for messages

    friend bool operator==(const Hotkey& a, const Hotkey& b) {
        return a.keysym == b.keysym && a.modifiers == b.modifiers;
    }
};

struct HotkeyParse {
    std::optional<Hotkey> hotkey;
    std::string error;
};

// Reads one key combination in Qt's portable key-sequence form. A modifier
// alone, a sequence of several combinations and unknown key names are
// refused with a reason.
HotkeyParse parseHotkey(const std::string& text);

// Why a hotkey cannot fix the selection, if it cannot: a key that the fix
// itself sends to the program (its copy and paste keys, Shift+Home and the
// arrows that select the words before the caret) would start the fix
// again from within, one press chaining fix after fix.
std::optional<std::string> whyRefusedAsHotkey(const Hotkey& hotkey);

} // namespace sorviken::desktop
