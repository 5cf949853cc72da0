#pragma once

// Reading the clipboard's text for the tray's clipboard action, away from
// the event loop: the owner of the clipboard is another program, and one
// that never answers must hold up nothing but the read itself.

#include <chrono>
#include <functional>
#include <string>

namespace sorviken::desktop {

struct ClipboardRead {
    enum class Outcome {
        Text,      // `utf8` holds the clipboard's text, not empty
        NoText,    // no owner, an owner with no text to offer, or an empty text
        NoAnswer,  // the owner did not answer within the limit
        Replaced,  // another program took the clipboard while it was read
        NoDisplay, // the display could not be reached
        Cancelled, // the read was asked to stop
    };
    Outcome outcome = Outcome::NoText;
    std::string utf8;
};

// Reads the clipboard's text within `limit`, and stops early, Cancelled, as
// soon as `wakeDescriptor` is readable (-1: never). May block up to `limit`.
using ClipboardReader =
    std::function<ClipboardRead(std::chrono::milliseconds limit, int wakeDescriptor)>;

} // namespace sorviken::desktop
