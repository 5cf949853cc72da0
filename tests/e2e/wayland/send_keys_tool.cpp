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

#include "Hotkey.h"
#include "wayland/VirtualKeyboard.h"
#include "wayland/WaylandConnection.h"

#include <csignal>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    using namespace sorviken::desktop;
    wayland::WaylandConnection connection;
    if (!connection.connected() || !connection.missingProtocols().empty()) {
        std::fprintf(stderr, "%s: no compositor with a virtual keyboard\n", argv[0]);
        return 1;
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
