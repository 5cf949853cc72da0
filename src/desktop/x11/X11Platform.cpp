#include "X11Platform.h"

#include "ClipboardTextRead.h"
#include "FixSelection.h"
#include "FocusedWindow.h"
#include "GlobalHotkey.h"
#include "XkbLayouts.h"

namespace sorviken::desktop::x11 {

int X11Platform::fixSelection(const FixRequest& request) {
    // Without x11:: the name would find this member function instead of the namespace's.
    return x11::fixSelection(request);
}

std::unique_ptr<SessionHotkey> X11Platform::holdHotkey(const Hotkey& hotkey, std::string& error) {
    auto held = std::make_unique<GlobalHotkey>();
    if (!held->grab(hotkey, error)) {
        return nullptr;
    }
    return held;
}

ClipboardReader X11Platform::clipboardReader() const {
    return readClipboardText;
}

std::shared_ptr<KeyboardLayouts> X11Platform::keyboardLayouts(std::string& whyNone) const {
    (void)whyNone;
    return std::make_shared<XkbLayouts>();
}

std::string X11Platform::focusedProgram() const {
    XConnection connection;
    if (!connection.connected()) {
        return {};
    }
    const auto focused = findFocusedWindow(connection);
    // The instance name is the command's, which users know best.
    return focused ? (focused->instanceName.empty() ? focused->className : focused->instanceName)
                   : std::string();
}

} // namespace sorviken::desktop::x11
