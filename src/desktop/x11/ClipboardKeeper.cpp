#include "ClipboardKeeper.h"

#include "DetachedProcess.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace sorviken::desktop::x11 {

namespace {

constexpr auto kManagerAnswerTime = std::chrono::seconds(3);

bool anyOwning(const std::vector<SelectionOwner*>& owners) {
    return std::ranges::any_of(owners, [](const SelectionOwner* owner) { return owner->owning(); });
}

} // namespace

bool handToClipboardManager(XConnection& connection, SelectionOwner& owner) {
    if (!owner.owning() || owner.selection() != connection.atom("CLIPBOARD")) {
        return false;
    }
    const xcb_atom_t manager = connection.atom("CLIPBOARD_MANAGER");
    if (connection.selectionOwner(manager) == XCB_NONE) {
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

void serveUntilReplaced(XConnection& connection, const std::vector<SelectionOwner*>& owners) {
    // Each loss of a selection ends the wait, so the process ends as soon
    // as the last one is taken.
    while (anyOwning(owners) && !connection.broken()) {
        connection.waitFor(Clock::now() + std::chrono::hours(1),
                           [&](const xcb_generic_event_t&) { return !anyOwning(owners); });
    }
    std::fflush(nullptr);
    _exit(0);
}

KeptBy keepSelectionsAlive(XConnection& connection, const std::vector<SelectionOwner*>& owners) {
    bool left = false;
    for (SelectionOwner* owner : owners) {
        const bool handed = owner->owning() && handToClipboardManager(connection, *owner);
        left = left || (owner->owning() && !handed);
    }
    if (!left) {
        return anyOwning(owners) ? KeptBy::Handed : KeptBy::Nobody;
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child != 0) {
        // On failure to fork the contents die with us: nothing better is left.
        return child > 0 ? KeptBy::DetachedChild : KeptBy::Nobody;
    }
    detachFromCaller();
    serveUntilReplaced(connection, owners);
}

} // namespace sorviken::desktop::x11
