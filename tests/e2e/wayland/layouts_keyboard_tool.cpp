// Gives the seat a keyboard with the layouts asked for, for the end-to-end
// tests of the layout switch, as the hardware keyboard of a session set up
// with two layouts: a headless compositor's seat has no keyboard of its
// own. Holds it until it is ended.
//     wayland_layouts_keyboard us,ru

#include "wayland/WaylandConnection.h"

#include "virtual-keyboard-unstable-v1-client.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using namespace sorviken::desktop;

int keymapFile(const char* text, std::size_t size) {
    const int file = memfd_create("layouts-keymap", MFD_CLOEXEC);
    if (file < 0 || write(file, text, size) != ssize_t(size)) {
        return -1;
    }
    return file;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s LAYOUTS (e.g. us,ru)\n", argv[0]);
        return 2;
    }
    wayland::WaylandConnection connection;
    if (!connection.connected() || connection.virtualKeyboards() == nullptr) {
        std::fprintf(stderr, "%s: no compositor with a virtual keyboard\n", argv[0]);
        return 1;
    }
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    const xkb_rule_names names = {"evdev", "pc105", argv[1], "", ""};
    xkb_keymap* keymap =
        context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
    char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
    const std::size_t size = text ? std::strlen(text) + 1 : 0;
    const int file = text ? keymapFile(text, size) : -1;
    std::free(text);
    if (file < 0) {
        std::fprintf(stderr, "%s: no keymap for the layouts %s\n", argv[0], argv[1]);
        return 1;
    }
    zwp_virtual_keyboard_v1* keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(
        connection.virtualKeyboards(), connection.seat());
    zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, file,
                                   std::uint32_t(size));
    close(file);
    if (!connection.roundtrip()) {
        std::fprintf(stderr, "%s: the compositor refused the keyboard\n", argv[0]);
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    connection.waitFor(wayland::Clock::now() + std::chrono::hours(24),
                       [&] { return connection.broken(); });
    zwp_virtual_keyboard_v1_destroy(keyboard);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    return 0;
}
