#include "Keyboard.h"

#include <X11/keysym.h>
#include <xcb/xtest.h>

#include <thread>

namespace sorviken::desktop::x11 {

Keyboard::Keyboard(XConnection& connection)
    : connection_(connection), symbols_(xcb_key_symbols_alloc(connection.get())) {
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection_.get(), &xcb_test_id);
    canSendKeys_ = extension != nullptr && extension->present;
}

Keyboard::~Keyboard() {
    xcb_key_symbols_free(symbols_);
}

bool Keyboard::waitUntilKeysReleased(Clock::time_point deadline) {
    for (;;) {
        auto keys = takeReply(xcb_query_keymap_reply(connection_.get(),
                                                     xcb_query_keymap(connection_.get()), nullptr));
        if (!keys) {
            return false;
        }
        bool anyHeld = false;
        for (std::uint8_t byte : keys->keys) {
            anyHeld = anyHeld || byte != 0;
        }
        if (!anyHeld) {
            return true;
        }
        if (Clock::now() >= deadline) {
            return false;
        }
        // The server sends no event when another client's key goes up, so
        // the state is asked again shortly.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::optional<xcb_keycode_t> Keyboard::keycodeOf(std::uint32_t keysym) {
    xcb_keycode_t* keycodes = xcb_key_symbols_get_keycode(symbols_, keysym);
    if (keycodes == nullptr) {
        return std::nullopt;
    }
    const xcb_keycode_t first = keycodes[0];
    std::free(keycodes);
    if (first == XCB_NO_SYMBOL) {
        return std::nullopt;
    }
    return first;
}

void Keyboard::sendKey(xcb_keycode_t keycode, bool press) {
    xcb_test_fake_input(connection_.get(), press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode,
                        XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

bool Keyboard::sendControlChord(std::uint32_t keysym) {
    const auto control = keycodeOf(XK_Control_L);
    const auto key = keycodeOf(keysym);
    if (!canSendKeys_ || !control || !key) {
        return false;
    }
    sendKey(*control, true);
    sendKey(*key, true);
    sendKey(*key, false);
    sendKey(*control, false);
    connection_.flush();
    return true;
}

} // namespace sorviken::desktop::x11
