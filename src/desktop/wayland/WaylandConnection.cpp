#include "WaylandConnection.h"

#include "fake-input-client.h"
#include "plasma-window-management-client.h"
#include "virtual-keyboard-unstable-v1-client.h"
#include "wlr-data-control-unstable-v1-client.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client.h"

#include <wayland-client.h>

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace sorviken::desktop::wayland {

namespace {

// Primary selection through data control came with version 2.
constexpr std::uint32_t kDataControlVersion = 2;
constexpr std::uint32_t kToplevelVersion = 3;
// Keys came to fake input with version 4.
constexpr std::uint32_t kFakeInputVersion = 4;
// Version 4 says when a window's first state is complete (initial_state);
// what later versions add, the fix does not need.
constexpr std::uint32_t kPlasmaWindowsVersion = 4;

} // namespace

WaylandConnection::WaylandConnection() {
    display_ = wl_display_connect(nullptr);
    if (display_ == nullptr) {
        return;
    }
    registry_ = wl_display_get_registry(display_);
    static const wl_registry_listener listener = {&WaylandConnection::onGlobal,
                                                  &WaylandConnection::onGlobalRemove};
    wl_registry_add_listener(registry_, &listener, this);
    roundtrip();
}

WaylandConnection::~WaylandConnection() {
    if (display_ == nullptr) {
        return;
    }
    if (virtualKeyboards_ != nullptr) {
        zwp_virtual_keyboard_manager_v1_destroy(virtualKeyboards_);
    }
    if (fakeInput_ != nullptr) {
        org_kde_kwin_fake_input_destroy(fakeInput_);
    }
    if (dataControl_ != nullptr) {
        zwlr_data_control_manager_v1_destroy(dataControl_);
    }
    if (seat_ != nullptr) {
        wl_seat_destroy(seat_);
    }
    wl_registry_destroy(registry_);
    wl_display_flush(display_);
    wl_display_disconnect(display_);
}

void WaylandConnection::onGlobal(void* data, wl_registry* registry, std::uint32_t name,
                                 const char* interface, std::uint32_t version) {
    auto* self = static_cast<WaylandConnection*>(data);
    const auto is = [&](const wl_interface& wanted) {
        return std::strcmp(interface, wanted.name) == 0;
    };
    // The first seat: the one the user types on, in every common session.
    if (is(wl_seat_interface) && self->seat_ == nullptr) {
        self->seat_ = static_cast<wl_seat*>(
            wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, 1u)));
    } else if (is(zwlr_data_control_manager_v1_interface) && self->dataControl_ == nullptr) {
        self->dataControlVersion_ = std::min(version, kDataControlVersion);
        self->dataControl_ = static_cast<zwlr_data_control_manager_v1*>(wl_registry_bind(
            registry, name, &zwlr_data_control_manager_v1_interface, self->dataControlVersion_));
    } else if (is(zwp_virtual_keyboard_manager_v1_interface) &&
               self->virtualKeyboards_ == nullptr) {
        self->virtualKeyboards_ = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    } else if (is(zwlr_foreign_toplevel_manager_v1_interface) && self->toplevelsName_ == 0) {
        self->toplevelsName_ = name;
        self->toplevelsVersion_ = std::min(version, kToplevelVersion);
    } else if (is(org_kde_kwin_fake_input_interface) && version >= kFakeInputVersion &&
               self->fakeInput_ == nullptr) {
        self->fakeInput_ = static_cast<org_kde_kwin_fake_input*>(wl_registry_bind(
            registry, name, &org_kde_kwin_fake_input_interface, kFakeInputVersion));
    } else if (is(org_kde_plasma_window_management_interface) && version >= kPlasmaWindowsVersion &&
               self->plasmaWindowsName_ == 0) {
        self->plasmaWindowsName_ = name;
    }
    // wlroots offers KDE's server decorations too; KWin alone its other
    // org_kde_kwin_ protocols (blur, shadows, the application menu).
    const std::string_view named(interface);
    if (named.starts_with("org_kde_kwin_") && named != "org_kde_kwin_server_decoration_manager") {
        self->kwin_ = true;
    }
}

void WaylandConnection::onGlobalRemove(void*, wl_registry*, std::uint32_t) {
    // A fix lasts seconds; a seat or manager going meanwhile shows as a
    // broken transfer or a key that does nothing, both handled where used.
}

std::vector<std::string> WaylandConnection::missingProtocols() const {
    std::vector<std::string> missing;
    if (seat_ == nullptr) {
        missing.emplace_back(wl_seat_interface.name);
    }
    if (dataControl_ == nullptr) {
        missing.emplace_back(zwlr_data_control_manager_v1_interface.name);
    }
    // Either way of sending keys will do, and either list of windows.
    if (virtualKeyboards_ == nullptr && fakeInput_ == nullptr) {
        missing.push_back(std::string(zwp_virtual_keyboard_manager_v1_interface.name) + " (or " +
                          org_kde_kwin_fake_input_interface.name + ")");
    }
    if (toplevelsName_ == 0 && plasmaWindowsName_ == 0) {
        missing.push_back(std::string(zwlr_foreign_toplevel_manager_v1_interface.name) + " (or " +
                          org_kde_plasma_window_management_interface.name + ")");
    }
    return missing;
}

std::vector<std::string> WaylandConnection::refusedByKWin() const {
    std::vector<std::string> refused;
    if (!kwin_) {
        return refused;
    }
    if (virtualKeyboards_ == nullptr && fakeInput_ == nullptr) {
        refused.emplace_back(org_kde_kwin_fake_input_interface.name);
    }
    if (toplevelsName_ == 0 && plasmaWindowsName_ == 0) {
        refused.emplace_back(org_kde_plasma_window_management_interface.name);
    }
    return refused;
}

bool WaylandConnection::broken() const {
    return display_ == nullptr || wl_display_get_error(display_) != 0;
}

bool WaylandConnection::roundtrip() {
    return !broken() && wl_display_roundtrip(display_) >= 0;
}

void WaylandConnection::flush() {
    if (!broken()) {
        wl_display_flush(display_);
    }
}

int WaylandConnection::descriptor() const {
    return display_ != nullptr ? wl_display_get_fd(display_) : -1;
}

zwlr_foreign_toplevel_manager_v1* WaylandConnection::bindToplevels() {
    if (toplevelsName_ == 0) {
        return nullptr;
    }
    return static_cast<zwlr_foreign_toplevel_manager_v1*>(wl_registry_bind(
        registry_, toplevelsName_, &zwlr_foreign_toplevel_manager_v1_interface, toplevelsVersion_));
}

org_kde_plasma_window_management* WaylandConnection::bindPlasmaWindows() {
    if (plasmaWindowsName_ == 0) {
        return nullptr;
    }
    return static_cast<org_kde_plasma_window_management*>(
        wl_registry_bind(registry_, plasmaWindowsName_, &org_kde_plasma_window_management_interface,
                         kPlasmaWindowsVersion));
}

int WaylandConnection::watch(DescriptorWatch watch) {
    const int id = nextWatchId_++;
    watched_.push_back({id, std::move(watch)});
    return id;
}

void WaylandConnection::unwatch(int id) {
    std::erase_if(watched_, [id](const Watched& entry) { return entry.id == id; });
}

bool WaylandConnection::waitFor(Clock::time_point deadline, const std::function<bool()>& done) {
    for (;;) {
        if (broken()) {
            return done();
        }
        while (wl_display_prepare_read(display_) != 0) {
            if (wl_display_dispatch_pending(display_) < 0) {
                return done();
            }
        }
        if (done()) {
            wl_display_cancel_read(display_);
            return true;
        }
        // EAGAIN: the socket is full; the poll below waits until it drains.
        // EPIPE: the compositor has gone, which libwayland counts as the
        // connection's end only once a read sees it hang up (a protocol
        // error may still wait there), so the read below goes on; going
        // back to the caller instead would spin on a connection that never
        // shows as broken.
        const bool flushed = wl_display_flush(display_) >= 0 || errno == EAGAIN || errno == EPIPE;
        const auto now = Clock::now();
        if (!flushed || now >= deadline) {
            wl_display_cancel_read(display_);
            wl_display_dispatch_pending(display_);
            return done();
        }
        std::vector<pollfd> descriptors;
        descriptors.push_back({wl_display_get_fd(display_), POLLIN, 0});
        for (const auto& entry : watched_) {
            descriptors.push_back({entry.watch.descriptor, entry.watch.events, 0});
        }
        // At least a millisecond, so that a deadline a fraction of one away
        // is not spun on.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        const int timeout = static_cast<int>(std::min<long long>(wait.count(), 60 * 60 * 1000));
        const int ready = poll(descriptors.data(), descriptors.size(), timeout);
        if (ready > 0 && (descriptors[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            wl_display_read_events(display_);
        } else {
            wl_display_cancel_read(display_);
        }
        wl_display_dispatch_pending(display_);
        if (ready <= 0) {
            continue;
        }
        // A callback may watch or unwatch: each is looked up again by id.
        std::vector<std::pair<int, short>> fired;
        for (std::size_t i = 1; i < descriptors.size(); ++i) {
            if (descriptors[i].revents != 0) {
                fired.emplace_back(watched_[i - 1].id, descriptors[i].revents);
            }
        }
        for (const auto& [id, revents] : fired) {
            const auto entry = std::ranges::find(watched_, id, &Watched::id);
            if (entry != watched_.end()) {
                const auto callback = entry->watch.ready;
                callback(revents);
            }
        }
    }
}

} // namespace sorviken::desktop::wayland
