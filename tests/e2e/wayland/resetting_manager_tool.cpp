// A clipboard manager of the tests' own, of the kind that keeps the
// clipboard alive after its owner has gone: each new clipboard that is not
// its own is read, every MIME type of it, and offered again as its own.
// It says "ready" on standard output once it watches the clipboard, and
// "re-set N" after each.
//     wayland_resetting_manager [--delay MS]
// --delay waits MS after each new clipboard before reading it, as a
// manager on a busy machine comes late.

#include "wayland/ClipboardSource.h"
#include "wayland/OfferReader.h"
#include "wayland/SelectionDevice.h"
#include "wayland/WaylandConnection.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

int main(int argc, char** argv) {
    using namespace sorviken::desktop::wayland;
    std::signal(SIGPIPE, SIG_IGN);
    std::chrono::milliseconds delay{0};
    if (argc == 3 && std::strcmp(argv[1], "--delay") == 0) {
        delay = std::chrono::milliseconds(std::atoi(argv[2]));
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: %s [--delay MS]\n", argv[0]);
        return 2;
    }
    WaylandConnection connection;
    if (!connection.connected() || connection.dataControl() == nullptr) {
        std::fprintf(stderr, "%s: no compositor with data control\n", argv[0]);
        return 1;
    }
    SelectionDevice device(connection);
    // Ours, newest last; an older one is dropped once another has taken
    // its place and it has nothing left to write.
    std::vector<std::unique_ptr<ClipboardSource>> own;
    std::uint64_t seen = device.clipboardChanges();
    int resets = 0;
    std::printf("ready\n");
    std::fflush(stdout);
    const auto forever = [] { return Clock::now() + std::chrono::hours(24); };
    while (!connection.broken() && !device.finished()) {
        connection.waitFor(forever(), [&] { return device.clipboardChanges() != seen; });
        seen = device.clipboardChanges();
        if (!own.empty() && !own.back()->cancelled()) {
            continue; // the clipboard we set ourselves
        }
        std::erase_if(own, [](const auto& source) { return !source->transferring(); });
        device.forgetReplaced();
        if (delay.count() > 0) {
            connection.waitFor(Clock::now() + delay, [] { return false; });
            if (device.clipboardChanges() != seen) {
                continue; // a newer one came meanwhile
            }
        }
        const SavedSelection saved =
            readAll(connection, device.clipboard(), std::chrono::milliseconds(3000));
        if (!saved.complete || !saved.contents.owned || device.clipboardChanges() != seen) {
            continue;
        }
        own.push_back(std::make_unique<ClipboardSource>(connection, saved.contents));
        device.setClipboard(own.back()->get());
        connection.roundtrip();
        seen = device.clipboardChanges();
        std::printf("re-set %d\n", ++resets);
        std::fflush(stdout);
    }
    return 0;
}
