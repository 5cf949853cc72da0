/*
 * Subscribes to XFixes owner changes of one selection and records when, and how often, one program
 * took it; other owners' events leave the record as it is.
 */
#include "OwnerChangeWatch.h"

#include <xcb/xfixes.h>

namespace sorviken::desktop::x11 {

OwnerChangeWatch::OwnerChangeWatch(XConnection& connection, xcb_atom_t selection, ProgramId program)
    : connection_(connection), selection_(selection), program_(program),
      notifyType_(xcb_get_extension_data(connection.get(), &xcb_xfixes_id)->first_event +
                  XCB_XFIXES_SELECTION_NOTIFY) {
    xcb_xfixes_select_selection_input(connection_.get(), connection_.window(), selection_,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
    connection_.addHandler(this);
}

OwnerChangeWatch::~OwnerChangeWatch() {
    connection_.removeHandler(this);
    // An empty event mask ends the subscription, and the flush after it sends the request out even
    // if nothing else is sent.
    xcb_xfixes_select_selection_input(connection_.get(), connection_.window(), selection_, 0);
    connection_.flush();
}

bool OwnerChangeWatch::handleEvent(const xcb_generic_event_t& event) {
    if (eventType(event) != notifyType_) {
        return false;
    }
    const auto& notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t&>(event);
    // An owner of None means the selection was given up, so nobody has taken it.
    if (notify.selection != selection_ || notify.owner == XCB_NONE ||
        connection_.programOf(notify.owner) != program_) {
        return false;
    }
    // This is the time the owner took the selection with, not the time of the event.
    takenAt_ = notify.selection_timestamp;
    if (!firstTakenAt_) {
        firstTakenAt_ = takenAt_;
    }
    ++changes_;
    // Another watch of the same selection may want it too.
    return false;
}

} // namespace sorviken::desktop::x11
