/*
 * Finds the toplevel that has the focus through the wlroots foreign toplevel protocol, or through
 * KWin's window list when that manager cannot be bound. The manager's listener collects a Toplevel
 * for each handle, whose own listener records names, activation and closing. findFocusedToplevel()
 * waits two roundtrips, picks the activated one, then stops the manager and destroys every handle.
 * Listener data points into its local list, so the proxies must not outlive the call.
 */
#include "FocusedToplevel.h"

#include "FocusedPlasmaWindow.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client.h"

#include <wayland-client.h>

#include <memory>
#include <vector>

namespace sorviken::desktop::wayland {

namespace {

struct Toplevel {
    zwlr_foreign_toplevel_handle_v1* handle = nullptr;
    FocusedToplevel names;
    bool activated = false;
    bool closed = false;
};

// Held by pointer, so that the address given to each handle's listener survives growth of the
// vector.
struct ToplevelList {
    std::vector<std::unique_ptr<Toplevel>> toplevels;
    bool finished = false;
};

const zwlr_foreign_toplevel_handle_v1_listener kHandleListener = {
    .title = [](void* data, zwlr_foreign_toplevel_handle_v1*,
                const char* title) { static_cast<Toplevel*>(data)->names.title = title; },
    .app_id = [](void* data, zwlr_foreign_toplevel_handle_v1*,
                 const char* appId) { static_cast<Toplevel*>(data)->names.appId = appId; },
    .output_enter = [](void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {},
    .output_leave = [](void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {},
    .state =
        [](void* data, zwlr_foreign_toplevel_handle_v1*, wl_array* states) {
            auto* toplevel = static_cast<Toplevel*>(data);
            // Each event lists all the states that hold now, so one left out has ended: the flag
            // starts from false each time.
            toplevel->activated = false;
            const auto* state = static_cast<const std::uint32_t*>(states->data);
            // The array's size is in bytes: 8 bytes are two 32-bit states, and either of them may
            // be the activated one.
            for (std::size_t i = 0; i < states->size / sizeof(std::uint32_t); ++i) {
                if (state[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED) {
                    toplevel->activated = true;
                }
            }
        },
    .done = [](void*, zwlr_foreign_toplevel_handle_v1*) {},
    .closed = [](void* data,
                 zwlr_foreign_toplevel_handle_v1*) { static_cast<Toplevel*>(data)->closed = true; },
    .parent = [](void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {},
};

const zwlr_foreign_toplevel_manager_v1_listener kManagerListener = {
    .toplevel =
        [](void* data, zwlr_foreign_toplevel_manager_v1*, zwlr_foreign_toplevel_handle_v1* handle) {
            auto* list = static_cast<ToplevelList*>(data);
            auto toplevel = std::make_unique<Toplevel>();
            toplevel->handle = handle;
            // Attached while the announcement is being handled, so that the details that follow
            // find a listener.
            zwlr_foreign_toplevel_handle_v1_add_listener(handle, &kHandleListener, toplevel.get());
            list->toplevels.push_back(std::move(toplevel));
        },
    .finished =
        [](void* data, zwlr_foreign_toplevel_manager_v1*) {
            static_cast<ToplevelList*>(data)->finished = true;
        },
};

} // namespace

std::optional<FocusedToplevel> findFocusedToplevel(WaylandConnection& connection) {
    zwlr_foreign_toplevel_manager_v1* manager = connection.bindToplevels();
    if (manager == nullptr) {
        return findFocusedPlasmaWindow(connection);
    }
    ToplevelList list;
    zwlr_foreign_toplevel_manager_v1_add_listener(manager, &kManagerListener, &list);
    // The first roundtrip brings the toplevels, the second every detail
    // sent right after each.
    connection.roundtrip();
    connection.roundtrip();

    // Chosen before the manager is stopped, and copied, so events handled during the wait below
    // cannot change the answer.
    std::optional<FocusedToplevel> focused;
    for (const auto& toplevel : list.toplevels) {
        if (toplevel->activated && !toplevel->closed && !focused) {
            focused = toplevel->names;
        }
    }
    // Told to stop, the compositor may still announce toplevels until it
    // says it has finished; each handle announced is ours to destroy.
    if (!list.finished) {
        // Sent only if the manager has not finished by itself, as the compositor destroys its side
        // of the object after that event. The wait is limited to a second, so a compositor that
        // never answers cannot hold up the caller.
        zwlr_foreign_toplevel_manager_v1_stop(manager);
        connection.waitFor(Clock::now() + std::chrono::seconds(1), [&] { return list.finished; });
    }
    // Runs after the wait because the listener keeps adding handles during it; closed toplevels
    // are included, since closing leaves the handle for the client to destroy.
    for (const auto& toplevel : list.toplevels) {
        zwlr_foreign_toplevel_handle_v1_destroy(toplevel->handle);
    }
    zwlr_foreign_toplevel_manager_v1_destroy(manager);
    connection.flush();
    return focused;
}

} // namespace sorviken::desktop::wayland
