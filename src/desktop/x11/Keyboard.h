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

    // Waits until no modifier is held, at most until the deadline; true
    // when none is. A shortcut that starts us is still held when we start,
    // and a Shift still down would turn our Ctrl+C into Ctrl+Shift+C.
    bool waitUntilModifiersReleased(Clock::time_point deadline);

    // Presses the chord's modifiers and key, then releases them, in one
    // request to the server; false, with nothing sent, when the keymap has
    // no key for it or a modifier is held, which would join the chord.
    bool sendChord(const Hotkey& chord);

    // A user's name for modifiers, e.g. "Shift" or "Ctrl+Alt".
    static std::string modifierNames(std::uint16_t modifiers);

private:
    std::optional<xcb_keycode_t> keycodeOf(std::uint32_t keysym);
    void sendKey(xcb_keycode_t keycode, bool press);

    XConnection& connection_;
    bool canSendKeys_ = false;
};

} // namespace sorviken::desktop::x11
