// Sends key chords to the focused Wayland program, one after another, for
// the end-to-end tests: wtype's chords with Ctrl do not copy in GTK
// programs, while a virtual keyboard with a US keymap that sends the
// modifiers' state and then the key does.
//     wayland_send_keys Ctrl+A Ctrl+C ...
// With --hold it sends nothing and keeps its keyboard until it is ended,
// as the hardware keyboard of a real session: a headless compositor's seat
// has no keyboard otherwise, and a program that sees the seat gain one
// misses the keys sent before it has asked for it (Qt's do).
//     wayland_send_keys --hold
// With --hold-down it presses the session keyboard's left Shift, Ctrl or
// Alt through KWin's fake input and keeps it down until it is ended, as a
// user still holding a key of the shortcut that started the fix; it says
// "down" once KWin has the press.
//     wayland_send_keys --hold-down Shift
// With --focused it prints the app id of the window that has the focus, as
// the fix finds it, and sends nothing.
//     wayland_send_keys --focused

#include "Hotkey.h"
#include "wayland/FocusedToplevel.h"
#include "wayland/VirtualKeyboard.h"
#include "wayland/WaylandConnection.h"

#include "fake-input-client.h"

#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

using namespace sorviken::desktop;

int holdDown(wayland::WaylandConnection& connection, const char* program, const char* name) {
    // Evdev codes of the left modifier keys.
    static const std::map<std::string, std::uint32_t> keys = {
        {"Shift", 42}, {"Ctrl", 29}, {"Alt", 56}};
    const auto key = keys.find(name);
    if (key == keys.end() || connection.fakeInput() == nullptr) {
        std::fprintf(stderr, "%s: --hold-down takes Shift, Ctrl or Alt, under KWin\n", program);
        return 2;
    }
    org_kde_kwin_fake_input* input = connection.fakeInput();
    org_kde_kwin_fake_input_authenticate(input, "Sorviken tests", "holds a modifier key down");
    org_kde_kwin_fake_input_keyboard_key(input, key->second, WL_KEYBOARD_KEY_STATE_PRESSED);
    if (!connection.roundtrip()) {
        std::fprintf(stderr, "%s: KWin refused the key\n", program);
        return 1;
    }
    std::printf("down\n");
    std::fflush(stdout);
    connection.waitFor(wayland::Clock::now() + std::chrono::hours(24),
                       [&] { return connection.broken(); });
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    wayland::WaylandConnection connection;
    if (!connection.connected() || !connection.missingProtocols().empty()) {
        std::fprintf(stderr, "%s: no compositor with a virtual keyboard\n", argv[0]);
        return 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--hold-down") == 0) {
        return holdDown(connection, argv[0], argv[2]);
    }
    if (argc == 2 && std::strcmp(argv[1], "--focused") == 0) {
        const auto focused = wayland::findFocusedToplevel(connection);
        std::printf("%s\n", focused ? focused->appId.c_str() : "");
        return focused ? 0 : 1;
    }
    wayland::VirtualKeyboard keyboard(connection);
    if (argc == 2 && std::strcmp(argv[1], "--hold") == 0) {
        connection.waitFor(wayland::Clock::now() + std::chrono::hours(24),
                           [&] { return connection.broken(); });
        return 0;
    }
    for (int i = 1; i < argc; ++i) {
        const HotkeyParse chord = parseHotkey(argv[i]);
        if (!chord.hotkey) {
            std::fprintf(stderr, "%s: %s\n", argv[0], chord.error.c_str());
            return 2;
        }
        if (!keyboard.sendChord(*chord.hotkey)) {
            std::fprintf(stderr, "%s: cannot send %s\n", argv[0], argv[i]);
            return 1;
        }
    }
    return 0;
}
