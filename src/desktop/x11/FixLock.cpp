/*
 * Keeps the fix lock as ownership of an X selection, so the X server holds the only shared state.
 * Taking tries once and, while another window owns the selection, sleeps until XFIXES reports a
 * change and tries again. The check and the change of owner in taking and in releasing each run
 * under a server grab.
 */
#include "FixLock.h"

#include <xcb/xfixes.h>

namespace sorviken::desktop::x11 {

FixLock::FixLock(XConnection& connection)
    : connection_(connection), selection_(connection.atom("_SORVIKEN_FIX_SELECTION")) {}

// Fails for any current owner, our own window included, so the lock cannot be taken twice.
bool FixLock::tryTake() {
    // Looking and taking under a grab of the server, so that no other
    // client takes it between the two.
    xcb_grab_server(connection_.get());
    const bool free = connection_.selectionOwner(selection_) == XCB_NONE;
    if (free) {
        xcb_set_selection_owner(connection_.get(), connection_.window(), selection_,
                                XCB_CURRENT_TIME);
    }
    xcb_ungrab_server(connection_.get());
    connection_.flush();
    return free && connection_.selectionOwner(selection_) == connection_.window();
}

bool FixLock::take(Clock::time_point deadline) {
    // The owner's going is announced, so the wait needs no polling.
    xcb_xfixes_select_selection_input(connection_.get(), connection_.window(), selection_,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    // Comes after the event request: a release between a failed try and the wait is then still
    // reported. It also gives a deadline already past one try.
    bool taken = tryTake();
    while (!taken && Clock::now() < deadline) {
        const std::uint8_t notifyType =
            xcb_get_extension_data(connection_.get(), &xcb_xfixes_id)->first_event +
            XCB_XFIXES_SELECTION_NOTIFY;
        connection_.waitFor(deadline, [&](const xcb_generic_event_t& event) {
            return eventType(event) == notifyType &&
                   reinterpret_cast<const xcb_xfixes_selection_notify_event_t&>(event).selection ==
                       selection_;
        });
        // A notification only says that the owner changed; another waiter may have won, and then
        // the loop waits again.
        taken = tryTake();
    }
    xcb_xfixes_select_selection_input(connection_.get(), connection_.window(), selection_, 0);
    return taken;
}

// Asks for no free lock, unlike tryTake(); the former holder's release() then finds another owner
// and does nothing.
void FixLock::takeOver() {
    xcb_set_selection_owner(connection_.get(), connection_.window(), selection_, XCB_CURRENT_TIME);
    connection_.flush();
}

void FixLock::release() {
    // Without the grab, a takeOver() between the check and the clearing would lose its new
    // ownership.
    xcb_grab_server(connection_.get());
    if (connection_.selectionOwner(selection_) == connection_.window()) {
        xcb_set_selection_owner(connection_.get(), XCB_NONE, selection_, XCB_CURRENT_TIME);
    }
    xcb_ungrab_server(connection_.get());
    connection_.flush();
}

} // namespace sorviken::desktop::x11
