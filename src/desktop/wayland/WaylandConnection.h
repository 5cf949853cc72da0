#pragma once

// One connection to the Wayland compositor, with the globals the fix needs:
// the seat, data control (the clipboard without focus), the virtual
// keyboard manager and the foreign toplevel list. Events are handled only
// while waitFor runs, which also services the descriptors other parts
// register (a clipboard transfer being written, the guard's channel).

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwlr_data_control_manager_v1;
struct zwp_virtual_keyboard_manager_v1;
struct zwlr_foreign_toplevel_manager_v1;
struct org_kde_kwin_fake_input;
struct org_kde_plasma_window_management;

namespace sorviken::desktop::wayland {

using Clock = std::chrono::steady_clock;

// A descriptor waitFor watches besides the compositor's: `ready` is called
// with poll's revents once it is readable or writable, as asked.
struct DescriptorWatch {
    int descriptor = -1;
    short events = 0;
    std::function<void(short revents)> ready;
};

class WaylandConnection {
public:
    // Connects to $WAYLAND_DISPLAY and learns the globals; connected() is
    // false when there is no compositor to reach.
    WaylandConnection();
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    bool connected() const { return display_ != nullptr; }
    // The connection failed: a protocol error or the compositor went.
    bool broken() const;

    wl_display* display() const { return display_; }
    wl_seat* seat() const { return seat_; }
    zwlr_data_control_manager_v1* dataControl() const { return dataControl_; }
    std::uint32_t dataControlVersion() const { return dataControlVersion_; }
    zwp_virtual_keyboard_manager_v1* virtualKeyboards() const { return virtualKeyboards_; }
    // KWin's way to send keys, where it offers no virtual keyboard; only
    // from the version that has keys, and none unless KWin lends it to us.
    org_kde_kwin_fake_input* fakeInput() const { return fakeInput_; }
    // Binds the foreign toplevel list, whose manager describes every
    // toplevel right after the bind: the caller adds its listener before
    // events are handled again. None when the compositor has no such list.
    zwlr_foreign_toplevel_manager_v1* bindToplevels();
    // Binds KWin's window list the same way, where the compositor has no
    // foreign toplevel list.
    org_kde_plasma_window_management* bindPlasmaWindows();

    // The protocols the fix needs that the compositor does not offer, by
    // their interface names; empty when it offers them all.
    std::vector<std::string> missingProtocols() const;
    // Whether the compositor is KWin, by the globals only it offers.
    bool isKWin() const { return kwin_; }
    // The protocols KWin keeps for programs its desktop entries name, and
    // that it did not lend us, where no other protocol stands in for them.
    std::vector<std::string> refusedByKWin() const;

    // Sends what is queued and waits until the compositor has handled it
    // and sent what follows; false when the connection is broken.
    bool roundtrip();
    void flush();

    // Handles events and the watched descriptors until `done` holds (tested
    // after each batch) or the deadline passes; true when `done` held.
    bool waitFor(Clock::time_point deadline, const std::function<bool()>& done);

    // Watches a descriptor until unwatch; the id is for unwatch.
    int watch(DescriptorWatch watch);
    void unwatch(int id);

    // The descriptor of the socket to the compositor, for a forked child
    // that must close it.
    int descriptor() const;

private:
    static void onGlobal(void* data, wl_registry* registry, std::uint32_t name,
                         const char* interface, std::uint32_t version);
    static void onGlobalRemove(void* data, wl_registry* registry, std::uint32_t name);

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    zwlr_data_control_manager_v1* dataControl_ = nullptr;
    std::uint32_t dataControlVersion_ = 0;
    zwp_virtual_keyboard_manager_v1* virtualKeyboards_ = nullptr;
    std::uint32_t toplevelsName_ = 0; // the global's name; 0 when not offered
    std::uint32_t toplevelsVersion_ = 0;
    org_kde_kwin_fake_input* fakeInput_ = nullptr;
    std::uint32_t plasmaWindowsName_ = 0; // the global's name; 0 when not offered
    bool kwin_ = false;
    struct Watched {
        int id;
        DescriptorWatch watch;
    };
    std::vector<Watched> watched_;
    int nextWatchId_ = 1;
};

} // namespace sorviken::desktop::wayland
