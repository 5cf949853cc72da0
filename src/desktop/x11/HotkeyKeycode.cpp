/*
 * Finds which physical key, with which X modifiers, produces a given keysym. readKeyboardMapping
 * copies the server's keymap into one flat table, a row of symbolsPerKeycode keysyms per key code,
 * and the lookups work on that copy without asking the server again. A result of 0 means that no
 * key was found, as X key codes start at 8. The copy does not follow later keymap changes, so a
 * caller reads it afresh when it needs the current one.
 */
#include "HotkeyKeycode.h"

#include "XConnection.h"

#include <utility>

namespace sorviken::desktop::x11 {

namespace {

constexpr int kPlainLevel = 0;
constexpr int kShiftedLevel = 1;
// The second layout's plain level, in the server's core map of XKB's
// groups (its first two columns are the first group's two levels, the
// next two the second group's).
constexpr int kSecondGroupPlainLevel = 2;

// The first key code whose `column` holds `keysym`; 0 when none does.
xcb_keycode_t keycodeWith(const KeyboardMapping& mapping, xcb_keysym_t keysym, int column) {
    // Also keeps an empty mapping away from the division below, as column is never negative.
    if (mapping.symbolsPerKeycode <= column) {
        return 0;
    }
    const std::size_t keys = mapping.keysyms.size() / std::size_t(mapping.symbolsPerKeycode);
    for (std::size_t key = 0; key < keys; ++key) {
        if (mapping.keysyms[key * std::size_t(mapping.symbolsPerKeycode) + std::size_t(column)] ==
            keysym) {
            // Rows start at firstKeycode: with 8 as the first code and 7 symbols per key, a match
            // at index 210 is row 30, key code 38.
            return static_cast<xcb_keycode_t>(mapping.firstKeycode + key);
        }
    }
    return 0;
}

} // namespace

KeyboardMapping readKeyboardMapping(xcb_connection_t* connection) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    KeyboardMapping mapping;
    mapping.firstKeycode = setup->min_keycode;
    auto reply = takeReply(xcb_get_keyboard_mapping_reply(
        connection,
        xcb_get_keyboard_mapping(
            connection, setup->min_keycode,
            static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1)),
        nullptr));
    // Without a reply the keysym table stays empty, and the lookups then find nothing.
    if (reply) {
        mapping.symbolsPerKeycode = reply->keysyms_per_keycode;
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply.get());
        mapping.keysyms.assign(keysyms,
                               keysyms + xcb_get_keyboard_mapping_keysyms_length(reply.get()));
    }
    return mapping;
}

// The first layout wins even if the second has the keysym on a lower key code; the second serves
// keysyms the first lacks on its plain level.
xcb_keycode_t keycodeOnPlainLevel(const KeyboardMapping& mapping, xcb_keysym_t keysym) {
    if (const xcb_keycode_t first = keycodeWith(mapping, keysym, kPlainLevel)) {
        return first;
    }
    return keycodeWith(mapping, keysym, kSecondGroupPlainLevel);
}

std::vector<xcb_keycode_t> keycodesHolding(const KeyboardMapping& mapping, xcb_keysym_t keysym) {
    std::vector<xcb_keycode_t> keycodes;
    if (mapping.symbolsPerKeycode <= 0) {
        return keycodes;
    }
    const auto perKey = std::size_t(mapping.symbolsPerKeycode);
    for (std::size_t index = 0; index < mapping.keysyms.size(); ++index) {
        const auto keycode = static_cast<xcb_keycode_t>(mapping.firstKeycode + index / perKey);
        // A key may hold the keysym in several columns. Its entries lie side by side in the table,
        // so comparing with the last code added is enough to list each key once.
        if (mapping.keysyms[index] == keysym && (keycodes.empty() || keycodes.back() != keycode)) {
            keycodes.push_back(keycode);
        }
    }
    return keycodes;
}

// Translates the hotkey's own modifier bits to X's, one by one: Ctrl+Alt becomes 4 | 8, or 12.
// Bits missing from the table are dropped.
std::uint16_t xModifierMask(std::uint16_t modifiers) {
    // Alt and Super on the modifiers where every common keymap puts them.
    constexpr std::pair<HotkeyModifier, std::uint16_t> masks[] = {
        {kShiftModifier, XCB_MOD_MASK_SHIFT},
        {kControlModifier, XCB_MOD_MASK_CONTROL},
        {kAltModifier, XCB_MOD_MASK_1},
        {kSuperModifier, XCB_MOD_MASK_4},
    };
    std::uint16_t mask = 0;
    for (const auto& [modifier, xMask] : masks) {
        if ((modifiers & modifier) != 0) {
            mask |= xMask;
        }
    }
    return mask;
}

KeyToGrab keyToGrab(const KeyboardMapping& mapping, const Hotkey& hotkey) {
    KeyToGrab key;
    // The plain level is searched over all keys first, so a key that needs no Shift is preferred
    // to one that does.
    if (xcb_keycode_t plain = keycodeWith(mapping, hotkey.keysym, kPlainLevel)) {
        key.keycode = plain;
        key.modifiers = xModifierMask(hotkey.modifiers);
        return key;
    }
    if (xcb_keycode_t shifted = keycodeWith(mapping, hotkey.keysym, kShiftedLevel)) {
        key.keycode = shifted;
        // Shift must be held to type this keysym, so the press arrives with its bit set and the
        // grab has to include it: Ctrl with a shifted symbol gives 4 | 1, or 5.
        key.modifiers = xModifierMask(hotkey.modifiers) | XCB_MOD_MASK_SHIFT;
        return key;
    }
    // The remaining columns only decide which error is given; no key code is set from them, and
    // GlobalHotkey::grab takes a key code of 0 as failure.
    for (int column = kShiftedLevel + 1; column < mapping.symbolsPerKeycode; ++column) {
        if (keycodeWith(mapping, hotkey.keysym, column) != 0) {
            key.error = "the key " + hotkey.text +
                        " is typed with AltGr or on another layout, which a hotkey cannot "
                        "hold; choose one of the first layout, e.g. --hotkey \"Ctrl+Shift+K\"";
            return key;
        }
    }
    key.error = "the keyboard has no key " + hotkey.text;
    return key;
}

} // namespace sorviken::desktop::x11
