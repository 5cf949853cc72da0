#pragma once

// The session's keyboard layouts under sway, over its IPC socket
// ($SWAYSOCK): get_inputs lists each keyboard's layouts and the active
// one, and "input <keyboard> xkb_switch_layout N" activates another. The
// keyboard of most layouts is the session's: a virtual keyboard of one
// program (the fix's own) has one.

#include "KeyboardLayouts.h"

#include <chrono>
#include <string>
#include <vector>

namespace sorviken::desktop::wayland {

class SwayLayouts : public KeyboardLayouts {
public:
    // `socketPath`: sway's socket; `timeout`: how long each message may
    // take to be answered.
    SwayLayouts(std::string socketPath, std::chrono::milliseconds timeout);

    std::optional<SessionLayouts> read() override;
    bool activate(std::size_t index) override;

private:
    std::string socketPath_;
    std::chrono::milliseconds timeout_;
    // The keyboards that have the session's layouts, as the last read
    // found them: the switch goes to each.
    std::vector<std::string> keyboards_;
};

// What sway's get_inputs answer (JSON) gives: the layouts of the keyboard
// with most of them, and the identifiers of every keyboard with those
// layouts; none where no keyboard lists its layouts.
struct SwayKeyboards {
    SessionLayouts session;
    std::vector<std::string> identifiers;
};
std::optional<SwayKeyboards> swayKeyboardsOf(const std::string& inputsJson);

// The command that activates layout `index` on the keyboard `identifier`.
std::string swaySwitchCommand(const std::string& identifier, std::size_t index);

} // namespace sorviken::desktop::wayland
