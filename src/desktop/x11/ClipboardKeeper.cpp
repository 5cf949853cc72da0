#include "ClipboardKeeper.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace sorviken::desktop::x11 {

namespace {

constexpr auto kManagerAnswerTime = std::chrono::seconds(3);

bool handedToManager(XConnection& connection, SelectionOwner& owner) {
    const xcb_atom_t manager = connection.atom("CLIPBOARD_MANAGER");
    auto reply = takeReply(xcb_get_selection_owner_reply(
        connection.get(), xcb_get_selection_owner(connection.get(), manager), nullptr));
    if (!reply || reply->owner == XCB_NONE) {
        return false;
    }
    const xcb_atom_t saveTargets = connection.atom("SAVE_TARGETS");
    const xcb_atom_t property = connection.atom("_SORVIKEN_SAVED");
    xcb_convert_selection(connection.get(), connection.window(), manager, saveTargets, property,
                          connection.serverTime());
    // The manager reads our targets (served meanwhile by the owner) and
    // answers when it has them all.
    bool saved = false;
    connection.waitFor(Clock::now() + kManagerAnswerTime, [&](const xcb_generic_event_t& event) {
        if (eventType(event) != XCB_SELECTION_NOTIFY) {
            return false;
        }
        const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(event);
        if (notify.selection != manager || notify.target != saveTargets) {
            return false;
        }
        saved = notify.property != XCB_ATOM_NONE;
        return true;
    });
    // A manager that has taken the clipboard over holds it as well.
    return saved || owner.lost();
}

// Serves the selection until another program takes it or the server goes.
[[noreturn]] void serveUntilReplaced(XConnection& connection, SelectionOwner& owner) {
    while (!owner.lost() && !connection.broken()) {
        connection.waitFor(Clock::now() + std::chrono::hours(1), nullptr);
    }
    _exit(0);
}

} // namespace

KeptBy keepSelectionAlive(XConnection& connection, SelectionOwner& owner) {
    if (!owner.owning()) {
        return KeptBy::Nobody;
    }
    if (handedToManager(connection, owner)) {
        return KeptBy::ClipboardManager;
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child != 0) {
        // On failure to fork the contents die with us: nothing better is left.
        return child > 0 ? KeptBy::DetachedChild : KeptBy::Nobody;
    }
    // The child: out of the caller's session and pipes, so that whoever ran
    // the command, a shell or a test reading its output, does not wait for it.
    setsid();
    if (const int null = open("/dev/null", O_RDWR); null >= 0) {
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        if (null > STDERR_FILENO) {
            close(null);
        }
    }
    if (chdir("/") != 0) {
        // The directory matters only for unmounting; keep serving.
    }
    serveUntilReplaced(connection, owner);
}

} // namespace sorviken::desktop::x11
