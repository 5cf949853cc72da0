#pragma once

// Which key, and which modifiers, produce a hotkey's symbol on the
// keyboard at hand. A symbol on a key's shifted level ("!" over "1") is
// produced with Shift held, so it is grabbed with Shift: grabbing the key
// alone would take the unshifted combination ("Ctrl+1" for "Ctrl+!").

#include "Hotkey.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sorviken::desktop::x11 {

// The server's keyboard map (GetKeyboardMapping): for each key code from
// the first, `symbolsPerKeycode` symbols, the first two being the first
// group's plain and shifted levels.
struct KeyboardMapping {
    xcb_keycode_t firstKeycode = 0;
    int symbolsPerKeycode = 0;
    std::vector<xcb_keysym_t> keysyms;
};

// The core X modifier bits of a hotkey's modifiers (Hotkey.h).
std::uint16_t xModifierMask(std::uint16_t modifiers);

struct KeyToGrab {
    xcb_keycode_t keycode = 0;   // 0: none, see error
    std::uint16_t modifiers = 0; // core X modifier bits
    std::string error;
};

// The server's keyboard map as it is now.
KeyboardMapping readKeyboardMapping(xcb_connection_t* connection);

// The first key whose plain level holds `keysym`, which types it with no
// modifier held, in the first layout or else the second (with "ru,us" the
// key of C types С first, and c in the second layout; programs take
// Ctrl with it as Ctrl+C, as when the user presses it); 0 when none does.
xcb_keycode_t keycodeOnPlainLevel(const KeyboardMapping& mapping, xcb_keysym_t keysym);

// Every key that holds `keysym` on any level, e.g. the keys of Num Lock.
std::vector<xcb_keycode_t> keycodesHolding(const KeyboardMapping& mapping, xcb_keysym_t keysym);

// A key whose plain level holds the symbol comes first; then one whose
// shifted level does, with Shift added. A symbol found only on other levels
// or groups (AltGr, a second layout) is refused with the reason.
KeyToGrab keyToGrab(const KeyboardMapping& mapping, const Hotkey& hotkey);

} // namespace sorviken::desktop::x11
