#include "VirtualKeyboard.h"

#include "fake-input-client.h"
#include "virtual-keyboard-unstable-v1-client.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace sorviken::desktop::wayland {

namespace {

// Evdev key codes are X key codes less 8.
constexpr std::uint32_t kEvdevOffset = 8;
// The keys of the US keymap that hold each modifier, by evdev code.
constexpr std::pair<std::uint16_t, std::uint32_t> kModifierKeys[] = {
    {kControlModifier, 29}, // KEY_LEFTCTRL
    {kShiftModifier, 42},   // KEY_LEFTSHIFT
    {kAltModifier, 56},     // KEY_LEFTALT
    {kSuperModifier, 125},  // KEY_LEFTMETA
};
// Every key of the session's keyboard that holds a modifier, both sides:
// KEY_LEFTCTRL, KEY_RIGHTCTRL, KEY_LEFTSHIFT, KEY_RIGHTSHIFT, KEY_LEFTALT,
// KEY_RIGHTALT, KEY_LEFTMETA, KEY_RIGHTMETA.
constexpr std::pair<std::uint16_t, std::uint32_t> kEveryModifierKey[] = {
    {kControlModifier, 29}, {kControlModifier, 97}, {kShiftModifier, 42},  {kShiftModifier, 54},
    {kAltModifier, 56},     {kAltModifier, 100},    {kSuperModifier, 125}, {kSuperModifier, 126},
};

// The keymap text in a sealed memory file, as the compositor maps it;
// -1 when it cannot be made.
int keymapFile(const char* text, std::size_t size) {
    const int file = memfd_create("sorviken-keymap", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (file < 0) {
        return -1;
    }
    std::size_t written = 0;
    while (written < size) {
        const ssize_t put = write(file, text + written, size - written);
        if (put <= 0) {
            close(file);
            return -1;
        }
        written += static_cast<std::size_t>(put);
    }
    fcntl(file, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
    return file;
}

} // namespace

VirtualKeyboard::VirtualKeyboard(WaylandConnection& connection) : connection_(connection) {
    context_ = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    const xkb_rule_names names = {"evdev", "pc105", "us", "", ""};
    keymap_ = context_ ? xkb_keymap_new_from_names(context_, &names, XKB_KEYMAP_COMPILE_NO_FLAGS)
                       : nullptr;
    if (keymap_ == nullptr) {
        error_ = "the US keyboard map cannot be compiled (is xkb-data installed?)";
        return;
    }
    if (connection.virtualKeyboards() != nullptr) {
        if (!createVirtualKeyboard()) {
            return;
        }
    } else if (connection.fakeInput() != nullptr) {
        fakeInput_ = connection.fakeInput();
        // KWin shows the name and the reason where it asks the user.
        org_kde_kwin_fake_input_authenticate(
            fakeInput_, "Sorviken",
            "presses the copy and paste keys to fix the selected text's keyboard layout");
    } else {
        error_ = "the compositor offers no way to send keys";
        return;
    }
    // A compositor that refuses us the keys says so with a protocol error.
    if (!connection.roundtrip()) {
        error_ = "the compositor refused us the keys to send";
    }
}

bool VirtualKeyboard::createVirtualKeyboard() {
    char* text = xkb_keymap_get_as_string(keymap_, XKB_KEYMAP_FORMAT_TEXT_V1);
    const std::size_t size = text ? std::strlen(text) + 1 : 0;
    const int file = text ? keymapFile(text, size) : -1;
    std::free(text);
    if (file < 0) {
        error_ = "the keyboard map cannot be handed to the compositor";
        return false;
    }
    keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(
        connection_.virtualKeyboards(), connection_.seat());
    zwp_virtual_keyboard_v1_keymap(keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, file,
                                   static_cast<std::uint32_t>(size));
    close(file);
    return true;
}

VirtualKeyboard::~VirtualKeyboard() {
    if (keyboard_ != nullptr) {
        zwp_virtual_keyboard_v1_destroy(keyboard_);
        connection_.flush();
    }
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
}

std::optional<VirtualKeyboard::Key> VirtualKeyboard::keyOf(std::uint32_t keysym) const {
    const xkb_keycode_t last = xkb_keymap_max_keycode(keymap_);
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap_); code <= last; ++code) {
        for (xkb_level_index_t level = 0; level < 2; ++level) {
            const xkb_keysym_t* symbols = nullptr;
            const int count = xkb_keymap_key_get_syms_by_level(keymap_, code, 0, level, &symbols);
            for (int i = 0; i < count; ++i) {
                if (symbols[i] == keysym) {
                    return Key{code - kEvdevOffset, level == 1};
                }
            }
        }
    }
    return std::nullopt;
}

std::uint32_t VirtualKeyboard::modifierMask(std::uint16_t modifiers) const {
    std::uint32_t mask = 0;
    const auto add = [&](std::uint16_t bit, const char* name) {
        const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap_, name);
        if ((modifiers & bit) != 0 && index != XKB_MOD_INVALID) {
            mask |= 1u << index;
        }
    };
    add(kShiftModifier, XKB_MOD_NAME_SHIFT);
    add(kControlModifier, XKB_MOD_NAME_CTRL);
    add(kAltModifier, XKB_MOD_NAME_ALT);
    add(kSuperModifier, XKB_MOD_NAME_LOGO);
    return mask;
}

std::uint32_t VirtualKeyboard::nextTime() {
    // Any clock will do, as long as it runs forward for this keyboard.
    time_ = std::max(
        time_ + 1, static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  Clock::now().time_since_epoch())
                                                  .count()));
    return time_;
}

void VirtualKeyboard::sendKey(std::uint32_t evdevCode, std::uint32_t state) {
    if (keyboard_ != nullptr) {
        zwp_virtual_keyboard_v1_key(keyboard_, nextTime(), evdevCode, state);
    } else {
        org_kde_kwin_fake_input_keyboard_key(fakeInput_, evdevCode, state);
    }
}

void VirtualKeyboard::sendModifiers(std::uint16_t modifiers) {
    // Fake input presses the session's own keys, whose modifier state the
    // compositor keeps itself.
    if (keyboard_ != nullptr) {
        zwp_virtual_keyboard_v1_modifiers(keyboard_, modifierMask(modifiers), 0, 0, 0);
    }
}

// Fake input presses keys of the session's own keyboard, whose state KWin
// shares with the user's: a modifier still held from the shortcut that
// started the fix would join the chord (Ctrl+Shift+Home selects to the
// document's start), and KWin lends no client that state to wait on. Each
// modifier key the chord does not use is let go first, so that the chord
// goes out alone; a key that was not held, let go, changes nothing.
void VirtualKeyboard::releaseModifiersOtherThan(std::uint16_t modifiers) {
    for (const auto& [bit, code] : kEveryModifierKey) {
        if ((modifiers & bit) == 0) {
            sendKey(code, WL_KEYBOARD_KEY_STATE_RELEASED);
        }
    }
}

bool VirtualKeyboard::sendChord(const Hotkey& chord) {
    const auto key = error_.empty() ? keyOf(chord.keysym) : std::nullopt;
    if (!key) {
        return false;
    }
    const std::uint16_t modifiers = chord.modifiers | (key->shifted ? kShiftModifier : 0);
    if (fakeInput_ != nullptr) {
        releaseModifiersOtherThan(modifiers);
    }
    // As a hardware keyboard does: each modifier's key goes down, and the
    // state that follows, then the key; some toolkits (Qt) go by the state,
    // others by the modifier keys.
    std::vector<std::uint32_t> held;
    std::uint16_t state = 0;
    for (const auto& [bit, code] : kModifierKeys) {
        if ((modifiers & bit) != 0) {
            sendKey(code, WL_KEYBOARD_KEY_STATE_PRESSED);
            state |= bit;
            sendModifiers(state);
            held.push_back(code);
        }
    }
    sendKey(key->evdevCode, WL_KEYBOARD_KEY_STATE_PRESSED);
    sendKey(key->evdevCode, WL_KEYBOARD_KEY_STATE_RELEASED);
    for (auto code = held.rbegin(); code != held.rend(); ++code) {
        sendKey(*code, WL_KEYBOARD_KEY_STATE_RELEASED);
    }
    sendModifiers(0);
    return connection_.roundtrip();
}

} // namespace sorviken::desktop::wayland
