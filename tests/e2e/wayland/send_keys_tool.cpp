// Sends key chords to the focused Wayland program, one after another, for
// the end-to-end tests: wtype's chords with Ctrl do not copy in GTK
// programs, while a virtual keyboard with a US keymap that sends the
// modifiers' state and then the key does.
//     wayland_send_keys Ctrl+A Ctrl+C ...

#include "Hotkey.h"
#include "wayland/VirtualKeyboard.h"
#include "wayland/WaylandConnection.h"

#include <cstdio>

int main(int argc, char** argv) {
    using namespace sorviken::desktop;
    wayland::WaylandConnection connection;
    if (!connection.connected() || !connection.missingProtocols().empty()) {
        std::fprintf(stderr, "%s: no compositor with a virtual keyboard\n", argv[0]);
        return 1;
    }
    wayland::VirtualKeyboard keyboard(connection);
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
