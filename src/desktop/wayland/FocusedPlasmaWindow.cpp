/*
 * Finds the active window through KWin's window management protocol. The manager's listener adds a
 * PlasmaWindow for each id announced, and that window's own listener then fills in its title, app
 * id and state. findFocusedPlasmaWindow() binds the manager, lets these events arrive, picks the
 * active window and destroys the proxies again. The listeners write through raw pointers into a
 * list on its stack, so the proxies must be gone before it returns.
 */
#include "FocusedPlasmaWindow.h"

#include "plasma-window-management-client.h"

#include <wayland-client.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace sorviken::desktop::wayland {

namespace {

struct PlasmaWindow {
    org_kde_plasma_window* window = nullptr;
    FocusedToplevel names;
    bool active = false;
    bool unmapped = false;
    bool described = false; // its first state has come whole
};

// The windows are held by pointer because each one's address is its listener's data: it must stay
// put while the vector grows.
struct PlasmaWindowList {
    org_kde_plasma_window_management* manager = nullptr;
    std::vector<std::unique_ptr<PlasmaWindow>> windows;
};

PlasmaWindow* windowOf(void* data) {
    return static_cast<PlasmaWindow*>(data);
}

// Events of no interest still get an empty handler, since libwayland aborts the process when an
// event arrives for a listener entry that is null.
const org_kde_plasma_window_listener kWindowListener = {
    .title_changed = [](void* data, org_kde_plasma_window*,
                        const char* title) { windowOf(data)->names.title = title; },
    .app_id_changed = [](void* data, org_kde_plasma_window*,
                         const char* appId) { windowOf(data)->names.appId = appId; },
    .state_changed =
        [](void* data, org_kde_plasma_window*, std::uint32_t flags) {
            // The flags carry the whole state each time, so an event without the active bit clears
            // what an earlier one set.
            windowOf(data)->active = (flags & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE) != 0;
        },
    .virtual_desktop_changed = [](void*, org_kde_plasma_window*, std::int32_t) {},
    .themed_icon_name_changed = [](void*, org_kde_plasma_window*, const char*) {},
    .unmapped = [](void* data, org_kde_plasma_window*) { windowOf(data)->unmapped = true; },
    .initial_state = [](void* data, org_kde_plasma_window*) { windowOf(data)->described = true; },
    // KWin sends some of what later versions add to older ones too.
    .parent_window = [](void*, org_kde_plasma_window*, org_kde_plasma_window*) {},
    .geometry = [](void*, org_kde_plasma_window*, std::int32_t, std::int32_t, std::uint32_t,
                   std::uint32_t) {},
    .icon_changed = [](void*, org_kde_plasma_window*) {},
    .pid_changed = [](void*, org_kde_plasma_window*, std::uint32_t) {},
    .virtual_desktop_entered = [](void*, org_kde_plasma_window*, const char*) {},
    .virtual_desktop_left = [](void*, org_kde_plasma_window*, const char*) {},
    .application_menu = [](void*, org_kde_plasma_window*, const char*, const char*) {},
    .activity_entered = [](void*, org_kde_plasma_window*, const char*) {},
    .activity_left = [](void*, org_kde_plasma_window*, const char*) {},
    .resource_name_changed = [](void*, org_kde_plasma_window*, const char*) {},
};

const org_kde_plasma_window_management_listener kManagerListener = {
    .show_desktop_changed = [](void*, org_kde_plasma_window_management*, std::uint32_t) {},
    .window =
        [](void* data, org_kde_plasma_window_management*, std::uint32_t id) {
            auto* list = static_cast<PlasmaWindowList*>(data);
            auto window = std::make_unique<PlasmaWindow>();
            // The event brings only an id; the proxy that receives the window's details comes from
            // this request. The listener is attached before control returns to the dispatcher, so
            // none of those details is missed.
            window->window = org_kde_plasma_window_management_get_window(list->manager, id);
            org_kde_plasma_window_add_listener(window->window, &kWindowListener, window.get());
            list->windows.push_back(std::move(window));
        },
    .stacking_order_changed = [](void*, org_kde_plasma_window_management*, wl_array*) {},
    .stacking_order_uuid_changed = [](void*, org_kde_plasma_window_management*, const char*) {},
    .window_with_uuid = [](void*, org_kde_plasma_window_management*, std::uint32_t, const char*) {},
};

} // namespace

std::optional<FocusedToplevel> findFocusedPlasmaWindow(WaylandConnection& connection) {
    PlasmaWindowList list;
    list.manager = connection.bindPlasmaWindows();
    // Without a manager there is nothing to clean up, and the caller gets the same empty answer as
    // when no window is active.
    if (list.manager == nullptr) {
        return std::nullopt;
    }
    org_kde_plasma_window_management_add_listener(list.manager, &kManagerListener, &list);
    // The first roundtrip brings the windows, the second what each is;
    // initial_state says when a window's description is whole.
    connection.roundtrip();
    // An unmapped window counts as settled, since its description may never be completed. An empty
    // list passes at once. The result is not checked: after a second the search goes on with what
    // has arrived.
    connection.waitFor(Clock::now() + std::chrono::seconds(1), [&] {
        return std::ranges::all_of(
            list.windows, [](const auto& window) { return window->described || window->unmapped; });
    });

    std::optional<FocusedToplevel> focused;
    for (const auto& window : list.windows) {
        // The first match in order of announcement wins. The names are copied out, as the window
        // entries end with this function.
        if (window->active && !window->unmapped && !focused) {
            focused = window->names;
        }
    }
    // Every window is destroyed, unmapped ones too: each entry owns the proxy made for it.
    for (const auto& window : list.windows) {
        org_kde_plasma_window_destroy(window->window);
    }
    // The manager has no destructor request: KWin forgets it with the
    // connection.
    org_kde_plasma_window_management_destroy(list.manager);
    connection.flush();
    return focused;
}

} // namespace sorviken::desktop::wayland
