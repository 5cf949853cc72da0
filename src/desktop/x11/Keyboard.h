#pragma once

// The keyboard as other programs see it: key presses sent through XTest,
// as if typed, and the state of the keys held right now. Nothing here
// listens to what the user types.

#include "XConnection.h"

#include <xcb/xcb_keysyms.h>

#include <cstdint>
#include <optional>

namespace sorviken::desktop::x11 {

class Keyboard {
public:
    explicit Keyboard(XConnection& connection);
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // Whether the server has the XTest extension.
    bool canSendKeys() const { return canSendKeys_; }

    // Waits until no key is held, at most until the deadline; true when
    // none is. A shortcut that starts us is still held when we start, and
    // a Shift or Alt still down would turn our Ctrl+C into another key.
    bool waitUntilKeysReleased(Clock::time_point deadline);

    // Presses Ctrl and the key of `keysym`, then releases both; false when
    // the keymap has no key for it.
    bool sendControlChord(std::uint32_t keysym);

private:
    std::optional<xcb_keycode_t> keycodeOf(std::uint32_t keysym);
    void sendKey(xcb_keycode_t keycode, bool press);

    XConnection& connection_;
    xcb_key_symbols_t* symbols_;
    bool canSendKeys_ = false;
};

} // namespace sorviken::desktop::x11
