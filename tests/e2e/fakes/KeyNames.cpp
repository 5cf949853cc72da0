/*
 * Turns an X keysym and modifier state into readable chord text, tells modifier keys apart, and
 * yields the UTF-8 that a key types. The functions are independent and keep no state, so call
 * order does not matter. Chord text has a fallback for unknown keysyms, while typed text may be
 * absent.
 */
#include "KeyNames.h"

#include "Encoding.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <utility>

#include <xcb/xproto.h>

namespace fakes {

namespace {

std::string keysymName(std::uint32_t keysym) {
    static constexpr std::array<std::pair<std::uint32_t, const char*>, 14> kNamed = {{
        {0xff08, "BackSpace"},
        {0xff09, "Tab"},
        {0xff0d, "Return"},
        {0xff13, "Pause"},
        {0xff1b, "Escape"},
        {0xff50, "Home"},
        {0xff51, "Left"},
        {0xff52, "Up"},
        {0xff53, "Right"},
        {0xff54, "Down"},
        {0xff57, "End"},
        {0xff63, "Insert"},
        {0xffff, "Delete"},
        {0x0020, "space"},
    }};
    // The table comes first, so space gets a word; the printable range below starts just above
    // 0x20.
    for (const auto& [named, name] : kNamed) {
        if (named == keysym) {
            return name;
        }
    }
    if (keysym > 0x20 && keysym < 0x7f) {
        return std::string(1, static_cast<char>(std::tolower(static_cast<int>(keysym))));
    }
    // F1 to F12 are consecutive: 0xffc0 - 0xffbe + 1 gives "F3".
    if (keysym >= 0xffbe && keysym <= 0xffc9) {
        return "F" + std::to_string(keysym - 0xffbe + 1);
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%x", keysym);
    return hex;
}

} // namespace

std::string chordName(std::uint32_t keysym, std::uint16_t state) {
    // Table order fixes the order in the text, whatever the bit values: Shift and Control with
    // 0x76 give "ctrl+shift+v". State bits outside these eight masks, such as mouse buttons, add
    // nothing.
    static constexpr std::array<std::pair<std::uint16_t, const char*>, 8> kModifiers = {{
        {XCB_MOD_MASK_LOCK, "lock"},
        {XCB_MOD_MASK_CONTROL, "ctrl"},
        {XCB_MOD_MASK_1, "alt"},
        {XCB_MOD_MASK_SHIFT, "shift"},
        {XCB_MOD_MASK_2, "mod2"},
        {XCB_MOD_MASK_3, "mod3"},
        {XCB_MOD_MASK_4, "super"},
        {XCB_MOD_MASK_5, "mod5"},
    }};
    std::string chord;
    for (const auto& [mask, name] : kModifiers) {
        if ((state & mask) != 0) {
            chord += name;
            chord += '+';
        }
    }
    return chord + keysymName(keysym);
}

bool isModifierKey(std::uint32_t keysym) {
    // Shift_L to Hyper_R, and the ISO level shifts.
    return (keysym >= 0xffe1 && keysym <= 0xffee) || (keysym >= 0xfe01 && keysym <= 0xfe13) ||
           keysym == 0xff7e;
}

std::optional<std::string> typedText(std::uint32_t keysym) {
    if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff)) {
        return utf8FromCodePoint(keysym);
    }
    // Unicode keysyms carry the code point above an offset of 0x01000000: 0x010020ac becomes
    // U+20AC, the euro sign.
    if (keysym >= 0x01000100 && keysym <= 0x0110ffff) {
        return utf8FromCodePoint(keysym - 0x01000000);
    }
    if (keysym == 0xff0d) {
        return std::string("\n");
    }
    return std::nullopt;
}

} // namespace fakes
