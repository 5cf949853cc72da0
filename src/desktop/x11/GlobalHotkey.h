#pragma once

// A hotkey for the whole X session: the key is grabbed on the root window
// (xcb_grab_key) through Qt's own X connection, with the lock-key variants,
// so that it works whether Caps Lock or Num Lock is on. Only presses of the
// grabbed key reach us; no other keystroke does.

#include "DesktopPlatform.h"
#include "Hotkey.h"
#include "HotkeyKeycode.h"

#include <QAbstractNativeEventFilter>

#include <xcb/xcb.h>

#include <string>
#include <vector>

namespace sorviken::desktop::x11 {

class GlobalHotkey : public SessionHotkey, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    // Needs the xcb platform of Qt.
    explicit GlobalHotkey(QObject* parent = nullptr);
    ~GlobalHotkey() override;

    // Grabs the key; false with `error` set when the keymap lacks it or
    // another program holds it already.
    bool grab(const Hotkey& hotkey, std::string& error);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void ungrab();
    std::vector<std::uint16_t> modifierVariants(std::uint16_t modifiers) const;
    std::uint16_t numLockMask() const;
    KeyboardMapping keyboardMapping() const;

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
    xcb_keycode_t keycode_ = 0;
    std::uint16_t modifiers_ = 0;
    std::uint16_t ignoredModifiers_ = 0;
    std::vector<std::uint16_t> grabbed_;
};

} // namespace sorviken::desktop::x11
