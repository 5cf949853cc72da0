#pragma once

// What every window system's fix of the selection has in common: its
// outcomes, the exit status each gives, and its time limits.

#include "CopyWait.h"

#include <chrono>
#include <string>

namespace sorviken::desktop {

enum class FixOutcome {
    Replaced,        // the selection was replaced by its conversion
    LeftOnClipboard, // a terminal: the conversion is on the clipboard
    NothingSelected, // nothing changed
    Excluded,        // the settings turn the key off in the focused program
    Failed,          // nothing changed; see message
};

struct FixResult {
    FixOutcome outcome = FixOutcome::Failed;
    std::string message; // what to tell the user, if anything
};

struct FixTimeouts {
    // How long another fix on the display is waited for.
    std::chrono::milliseconds otherFix{10000};
    // How long keys still held from a shortcut are waited for.
    std::chrono::milliseconds keysHeld{3000};
    // How long the clipboard's owner may take for each of its formats.
    std::chrono::milliseconds perTarget{3000};
    // How long a program may take to answer the copy key (CopyWait.h).
    CopyWaitTimes copy;
    // How long a program's quick answers must cover, after the clipboard
    // was taken from it, before the paste key: it must know it lost it.
    std::chrono::milliseconds pasteSettle{25};
    // How long a program may take to fetch the paste before the user is
    // told, and how long it is served in all before the old clipboard goes
    // back regardless.
    std::chrono::milliseconds paste{3000};
    std::chrono::milliseconds pasteGrace{30000};
    // After the paste's fetch, how long no further request must come
    // before the old clipboard goes back.
    std::chrono::milliseconds quiet{150};
};

// A time as the fix's messages give it: "3 s", "1.5 s".
inline std::string secondsText(std::chrono::milliseconds time) {
    const auto tenths = time.count() / 100;
    return std::to_string(tenths / 10) +
           (tenths % 10 != 0 ? "." + std::to_string(tenths % 10) : "") + " s";
}

// The focused program as the fix's messages name it, by the name the window
// system knows it by (its class, its app id), where it has one.
inline std::string focusedProgramName(const std::string& name) {
    return name.empty() ? std::string("the focused program") : "the focused program (" + name + ")";
}

// What the user is told where the focus went from the program `name` to
// another window before the paste key: that one would have got the paste.
inline std::string focusMovedMessage(const std::string& name) {
    return "the keyboard focus moved from " + name +
           " to another window before the paste, which would have gone there: nothing was "
           "pasted, and the clipboard is as it was";
}

// What the user is told where the program `name` copied a selection late,
// while the fix selected the words before the caret: the keys sent have
// changed a live selection, and nothing is pasted.
inline std::string lateCopyMessage(const std::string& name) {
    return name +
           " copied its selection late, while the words before the caret were being selected: "
           "nothing was pasted, the clipboard is as it was, and the selection may have moved to "
           "the line's start";
}

// What the user is told where the keys that select the words before the
// caret could not be sent, or the guard could not serve their replacement.
inline constexpr char kWordsNotSelectedMessage[] =
    "the words before the caret could not be selected; nothing was changed";

// What the user is told where the program `name`'s key `cut`, sent to cut
// the text its copy key had copied, took other text: it is put back.
inline std::string cutMismatchMessage(const std::string& name, const std::string& cut) {
    return name + "'s " + cut + " did not cut the text it had copied; nothing was changed";
}

// What the user is told where nothing around the caret could be copied in
// the program `name`, not even a character the fix selected to find out.
inline std::string uncopiedFieldMessage(const std::string& name) {
    return "nothing around the caret could be copied in " + name +
           ": the field is empty there, or it does not let its text be copied (a password "
           "field), which the fix leaves alone; nothing was changed";
}

// What the user is told where the keys that select the words before the
// caret selected other text in the program `name`: nothing is pasted.
inline std::string wrongWalkMessage(const std::string& name) {
    return "the keys meant to select the words before the caret selected other text in " + name +
           ": nothing was pasted, and the clipboard is as it was";
}

// What the user is told while the program `name` has not fetched the paste
// after the paste time, and is served it for the grace time still.
inline std::string pasteLateMessage(const std::string& name, const FixTimeouts& timeouts) {
    return focusedProgramName(name) + " has not taken the paste after " +
           secondsText(timeouts.paste) + "; the conversion stays on the clipboard for it up to " +
           secondsText(timeouts.pasteGrace) + " more, then the clipboard is put back";
}

// 0 when the text was converted (in place, or onto a terminal's
// clipboard) or the user turned the key off where it was pressed, 1
// otherwise.
inline int exitStatusOf(FixOutcome outcome) {
    return outcome == FixOutcome::Replaced || outcome == FixOutcome::LeftOnClipboard ||
                   outcome == FixOutcome::Excluded
               ? 0
               : 1;
}

// What the log says where the key is off.
inline std::string excludedMessage(const std::string& name) {
    return "the key does nothing in " + focusedProgramName(name) + ", as the settings ask";
}

} // namespace sorviken::desktop
