#pragma once

// The user's input sources under GNOME Shell, through the package's
// extension on the session bus (InputSources, ActivateInputSource): an
// xkb source by its id ("ru", "ru+phonetic") and name, any other (an
// input method) as neither. The extension's own fix switches them itself;
// this serves the tray's fix of the clipboard.

#include "KeyboardLayouts.h"

#include <chrono>

namespace sorviken::desktop::gnome {

class ShellInputSources : public KeyboardLayouts {
public:
    explicit ShellInputSources(std::chrono::milliseconds timeout) : timeout_(timeout) {}

    std::optional<SessionLayouts> read() override;
    bool activate(std::size_t index) override;

private:
    std::chrono::milliseconds timeout_;
};

} // namespace sorviken::desktop::gnome
