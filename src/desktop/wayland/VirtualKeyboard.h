#pragma once

// Key chords sent to the focused program through a virtual keyboard of our
// own, with a US keymap from xkbcommon, so that the keys of every chord are
// found whatever layout the user types with. A chord goes out as from a
// hardware keyboard: the modifier keys and state first, then the key. The
// compositor hands the focused program our keyboard's state with our key,
// so a modifier the user still holds on their own keyboard does not join
// the chord.
//
// KWin offers no virtual keyboard; there the keys go out through its fake
// input, which presses keys of the session's own keyboard. The keys are
// looked up in the US keymap all the same: the copy and paste keys (C, V,
// Insert, Delete) sit on the same key codes in the layouts of the
// languages the fix converts, and KWin and the toolkits take a chord's
// letter from the Latin layout when the active one has none. KWin shares
// that keyboard's state with the user's own, so a modifier the user still
// holds is let go before a chord that does not use it.

#include "Hotkey.h"
#include "WaylandConnection.h"

#include <cstdint>
#include <optional>
#include <string>

struct xkb_context;
struct xkb_keymap;
struct zwp_virtual_keyboard_v1;
struct org_kde_kwin_fake_input;

namespace sorviken::desktop::wayland {

class VirtualKeyboard {
public:
    explicit VirtualKeyboard(WaylandConnection& connection);
    ~VirtualKeyboard();
    VirtualKeyboard(const VirtualKeyboard&) = delete;
    VirtualKeyboard& operator=(const VirtualKeyboard&) = delete;

    // Empty when the keyboard is ready; otherwise why not.
    const std::string& error() const { return error_; }

    // Whether the keymap has the chord's key.
    bool canSend(const Hotkey& chord) const { return error_.empty() && keyOf(chord.keysym); }

    // Presses the chord's modifiers and key, then releases them; false, with
    // nothing sent, when the keymap has no key for it.
    bool sendChord(const Hotkey& chord);

private:
    struct Key {
        std::uint32_t evdevCode = 0;
        bool shifted = false; // the key symbol is on the key's Shift level
    };
    std::optional<Key> keyOf(std::uint32_t keysym) const;
    std::uint32_t modifierMask(std::uint16_t modifiers) const;
    std::uint32_t nextTime();
    bool createVirtualKeyboard();
    void sendKey(std::uint32_t evdevCode, std::uint32_t state);
    void sendModifiers(std::uint16_t modifiers);
    void releaseModifiersOtherThan(std::uint16_t modifiers);

    WaylandConnection& connection_;
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    zwp_virtual_keyboard_v1* keyboard_ = nullptr;
    org_kde_kwin_fake_input* fakeInput_ = nullptr; // not ours: the connection's
    std::uint32_t time_ = 0;
    std::string error_;
};

} // namespace sorviken::desktop::wayland
