#include "Keyboard.h"

#include "HotkeyKeycode.h"

#include <X11/keysym.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <array>
#include <thread>
#include <vector>

namespace sorviken::desktop::x11 {

namespace {

// The modifiers of a chord and the key that sets each.
struct ModifierKey {
    std::uint16_t mask;
    std::uint32_t keysym;
    const char* name;
};

constexpr std::array<ModifierKey, 4> kModifierKeys = {{
    {kControlModifier, XK_Control_L, "Ctrl"},
    {kShiftModifier, XK_Shift_L, "Shift"},
    {kAltModifier, XK_Alt_L, "Alt"},
    {kSuperModifier, XK_Super_L, "Super"},
}};

// Modifier bits that change the meaning of a key: Shift, Control and
// Mod1..Mod5, less Lock and the Num Lock that most keymaps put on Mod2.
constexpr std::uint16_t kChordChangingModifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL |
                                                  XCB_MOD_MASK_1 | XCB_MOD_MASK_3 | XCB_MOD_MASK_4 |
                                                  XCB_MOD_MASK_5;

} // namespace

Keyboard::Keyboard(XConnection& connection) : connection_(connection) {
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection_.get(), &xcb_test_id);
    canSendKeys_ = extension != nullptr && extension->present;
}

std::uint16_t Keyboard::heldModifiers() {
    auto pointer = takeReply(xcb_query_pointer_reply(
        connection_.get(), xcb_query_pointer(connection_.get(), connection_.root()), nullptr));
    return pointer ? pointer->mask & kChordChangingModifiers : 0;
}

bool Keyboard::anyKeyHeld() {
    auto keymap = takeReply(
        xcb_query_keymap_reply(connection_.get(), xcb_query_keymap(connection_.get()), nullptr));
    if (!keymap) {
        return false;
    }
    return std::ranges::any_of(keymap->keys, [](std::uint8_t keys) { return keys != 0; });
}

bool Keyboard::waitUntilKeysReleased(Clock::time_point deadline) {
    for (;;) {
        if (heldModifiers() == 0 && !anyKeyHeld()) {
            return true;
        }
        if (Clock::now() >= deadline || connection_.broken()) {
            return false;
        }
        // The server sends no event when another client's key goes up, so
        // the state is asked again shortly.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string Keyboard::heldKeysNames() {
    const std::uint16_t modifiers = heldModifiers();
    return modifiers != 0 ? modifierNames(modifiers) : "a key";
}

std::string Keyboard::modifierNames(std::uint16_t modifiers) {
    std::string names;
    for (const ModifierKey& modifier : kModifierKeys) {
        if ((modifiers & modifier.mask) != 0) {
            names += (names.empty() ? "" : "+") + std::string(modifier.name);
        }
    }
    return names.empty() ? "a modifier key" : names;
}

std::optional<xcb_keycode_t> Keyboard::keycodeOf(std::uint32_t keysym) {
    // The key that types the symbol with no modifier: the chord's own
    // modifiers are the only ones it is sent with. The map is read anew, so
    // a layout changed since the start is followed.
    const xcb_keycode_t keycode =
        keycodeOnPlainLevel(readKeyboardMapping(connection_.get()), keysym);
    if (keycode == 0) {
        return std::nullopt;
    }
    return keycode;
}

void Keyboard::sendKey(xcb_keycode_t keycode, bool press) {
    xcb_test_fake_input(connection_.get(), press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode,
                        XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

Keyboard::Sent Keyboard::sendChord(const Hotkey& chord) {
    if (!canSendKeys_) {
        return Sent::NoKey;
    }
    const auto key = keycodeOf(chord.keysym);
    std::vector<xcb_keycode_t> modifiers;
    for (const ModifierKey& modifier : kModifierKeys) {
        if ((chord.modifiers & modifier.mask) != 0) {
            const auto keycode = keycodeOf(modifier.keysym);
            if (!keycode) {
                return Sent::NoKey;
            }
            modifiers.push_back(*keycode);
        }
    }
    // Checked last, right before the keys go out, so that a key pressed
    // meanwhile is noticed as late as can be.
    if (!key) {
        return Sent::NoKey;
    }
    if (heldModifiers() != 0 || anyKeyHeld()) {
        return Sent::KeyHeld;
    }
    for (xcb_keycode_t modifier : modifiers) {
        sendKey(modifier, true);
    }
    sendKey(*key, true);
    sendKey(*key, false);
    for (auto modifier = modifiers.rbegin(); modifier != modifiers.rend(); ++modifier) {
        sendKey(*modifier, false);
    }
    connection_.flush();
    return Sent::Yes;
}

} // namespace sorviken::desktop::x11
