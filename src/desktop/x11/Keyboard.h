#pragma once

// The keyboard as other programs see it: key chords sent through XTest, as
// if typed, and which modifiers are held right now. Nothing here listens to
// what the user types: the modifier state is all that is ever read.

#include "Hotkey.h"
#include "XConnection.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sorviken::desktop::x11 {

class Keyboard {
public:
    explicit Keyboard(XConnection& connection);
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // Whether the server has the XTest extension.
    bool canSendKeys() const { return canSendKeys_; }

    // The modifiers held now (Shift, Control, Alt, Super, …), less the lock
    // modifiers, which change no chord.
    std::uint16_t heldModifiers();

    // Whether any key is down now, modifiers included. While the key of
    // the shortcut that started us is down, the program that grabbed it
    // (the desktop's, or our background program) still holds the whole
    // keyboard, and takes every key we send.
    bool anyKeyHeld();

    // Waits until no key is held, at most until the deadline; true when
    // none is. A shortcut that starts us is still held when we start, and a
    // Shift still down would turn our Ctrl+C into Ctrl+Shift+C.
    bool waitUntilKeysReleased(Clock::time_point deadline);

    enum class Sent {
        Yes,
        KeyHeld, // a key is down, which would join the chord: nothing sent
        NoKey,   // the keymap has no key for it: nothing sent
    };
    // Presses the chord's modifiers and key, then releases them, in one
    // request to the server.
    Sent sendChord(const Hotkey& chord);

    // What is held down, as the user is told: "Ctrl+Alt", "a key".
    std::string heldKeysNames();

    // A user's name for modifiers, e.g. "Shift" or "Ctrl+Alt".
    static std::string modifierNames(std::uint16_t modifiers);

private:
    std::optional<xcb_keycode_t> keycodeOf(std::uint32_t keysym);
    void sendKey(xcb_keycode_t keycode, bool press);

    XConnection& connection_;
    bool canSendKeys_ = false;
};

} // namespace sorviken::desktop::x11
