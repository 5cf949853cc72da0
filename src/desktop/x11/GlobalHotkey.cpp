/*
 * Holds one key combination for the whole X session and emits a signal when it is pressed. grab
 * turns the hotkey into a key code and modifiers with keyToGrab, asks the server for one grab per
 * lock-key variant, then installs the object as a native event filter. From then on
 * nativeEventFilter compares key presses with keycode_ and modifiers_, leaving out the bits in
 * ignoredModifiers_. grabbed_ records the variants the server granted, so that ungrab releases
 * just those.
 */
#include "GlobalHotkey.h"

#include "HotkeyKeycode.h"
#include "XConnection.h"

#include <QGuiApplication>

#include <algorithm>

#include <X11/keysym.h>

namespace sorviken::desktop::x11 {

GlobalHotkey::GlobalHotkey(QObject* parent) : SessionHotkey(parent) {
    // Null when Qt does not run on its xcb platform: connection_ then stays null and grab fails
    // with a message. The connection remains Qt's, so nothing here closes it.
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        connection_ = x11->connection();
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
}

GlobalHotkey::~GlobalHotkey() {
    ungrab();
}

// The modifier that Num Lock sets, from the server's modifier map.
std::uint16_t GlobalHotkey::numLockMask() const {
    const std::vector<xcb_keycode_t> numLock = keycodesHolding(keyboardMapping(), XK_Num_Lock);
    auto map = takeReply(xcb_get_modifier_mapping_reply(
        connection_, xcb_get_modifier_mapping(connection_), nullptr));
    std::uint16_t mask = XCB_MOD_MASK_2;
    if (map) {
        const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(map.get());
        const int perModifier = map->keycodes_per_modifier;
        for (int modifier = 0; modifier < 8; ++modifier) {
            for (int i = 0; i < perModifier; ++i) {
                if (std::ranges::find(numLock, keycodes[modifier * perModifier + i]) !=
                    numLock.end()) {
                    // The row number is the modifier's bit: a key in row 4 gives 1 << 4, or 16,
                    // which is also the Mod2 default kept when no row holds Num Lock.
                    mask = static_cast<std::uint16_t>(1 << modifier);
                }
            }
        }
    }
    return mask;
}

KeyboardMapping GlobalHotkey::keyboardMapping() const {
    return readKeyboardMapping(connection_);
}

// X matches a grab's modifiers exactly, so each lock state needs its own grab. Ctrl+Shift is 5;
// with Caps Lock as 2 and Num Lock as 16 the variants are 5, 7, 21 and 23.
std::vector<std::uint16_t> GlobalHotkey::modifierVariants(std::uint16_t modifiers) const {
    const std::uint16_t lock = XCB_MOD_MASK_LOCK;
    const std::uint16_t numLock = ignoredModifiers_ & ~lock;
    return {modifiers, static_cast<std::uint16_t>(modifiers | lock),
            static_cast<std::uint16_t>(modifiers | numLock),
            static_cast<std::uint16_t>(modifiers | lock | numLock)};
}

bool GlobalHotkey::grab(const Hotkey& hotkey, std::string& error) {
    // Must come before keycode_ changes: the old grabs are released by the key code they were made
    // with.
    ungrab();
    if (connection_ == nullptr) {
        error = "a global hotkey needs an X11 session";
        return false;
    }
    const KeyToGrab key = keyToGrab(keyboardMapping(), hotkey);
    if (key.keycode == 0) {
        error = key.error;
        return false;
    }
    keycode_ = key.keycode;
    modifiers_ = key.modifiers;
    // Set before the loop, since modifierVariants takes the Num Lock bit from it.
    ignoredModifiers_ = static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | numLockMask());

    for (std::uint16_t modifiers : modifierVariants(modifiers_)) {
        // BadAccess, another client's grab, comes back as an error reply.
        auto* failure = xcb_request_check(
            connection_, xcb_grab_key_checked(connection_, 1, root_, modifiers, keycode_,
                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        if (failure != nullptr) {
            const bool heldElsewhere = failure->error_code == XCB_ACCESS;
            std::free(failure);
            // Gives back the variants granted so far, so that a refusal halfway leaves none held.
            ungrab();
            // What to choose instead is said by the caller, which knows
            // which keys are free.
            error = heldElsewhere
                        ? "the key " + hotkey.text + " is taken by another program already"
                        : "the key " + hotkey.text + " cannot be grabbed";
            return false;
        }
        grabbed_.push_back(modifiers);
    }
    qGuiApp->installNativeEventFilter(this);
    return true;
}

void GlobalHotkey::ungrab() {
    if (connection_ == nullptr) {
        return;
    }
    for (std::uint16_t modifiers : grabbed_) {
        xcb_ungrab_key(connection_, keycode_, root_, modifiers);
    }
    if (!grabbed_.empty()) {
        // xcb only queues the requests above; the flush sends them now.
        xcb_flush(connection_);
        qGuiApp->removeNativeEventFilter(this);
    }
    grabbed_.clear();
}

bool GlobalHotkey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_KEY_PRESS) {
        return false;
    }
    const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
    // Mouse buttons and the lock keys may be down as well.
    const std::uint16_t held = press->state & 0xFF & ~ignoredModifiers_;
    // With both locks on, Ctrl+Shift arrives as 0x17; less the ignored 0x12 that is 5, a match.
    // Alt held as well would leave 13, and the press passes on.
    if (press->detail != keycode_ || held != modifiers_) {
        return false;
    }
    emit pressed();
    return true;
}

} // namespace sorviken::desktop::x11
