#include "ClipboardTextRead.h"

#include "Latin1.h"
#include "SelectionReader.h"
#include "XConnection.h"

namespace sorviken::desktop::x11 {

ClipboardRead readClipboardText(std::chrono::milliseconds limit, int wakeDescriptor) {
    using Outcome = ClipboardRead::Outcome;
    const Clock::time_point deadline = Clock::now() + limit;
    XConnection x;
    if (!x.connected()) {
        return {Outcome::NoDisplay, {}};
    }
    x.setWakeDescriptor(wakeDescriptor);
    const xcb_atom_t clipboard = x.atom("CLIPBOARD");
    const xcb_window_t owner = x.selectionOwner(clipboard);
    if (owner == XCB_NONE) {
        return {x.broken() ? Outcome::NoDisplay : Outcome::NoText, {}};
    }
    const xcb_timestamp_t time = x.serverTime();
    SelectionReader reader(x);
    // The text types in the order of preference; an owner that is asked
    // for each in turn costs one deadline in all, not one for each.
    std::optional<std::string> text;
    for (const char* name : {"UTF8_STRING", "text/plain;charset=utf-8", "STRING"}) {
        SelectionRead read = reader.read(clipboard, x.atom(name), time, deadline);
        if (x.woken()) {
            return {Outcome::Cancelled, {}};
        }
        if (x.broken()) {
            return {Outcome::NoDisplay, {}};
        }
        if (read.answer == Answer::Late) {
            // Late also stands for an owner that went away meanwhile.
            return {x.selectionOwner(clipboard) == owner ? Outcome::NoAnswer : Outcome::Replaced,
                    {}};
        }
        if (read.answer == Answer::Given) {
            text = std::string(name) == "STRING" ? latin1ToUtf8(read.data->bytes)
                                                 : std::move(read.data->bytes);
            break;
        }
    }
    // What another program put there meanwhile is not what was read: the
    // action would overwrite it with the conversion of something else.
    if (x.selectionOwner(clipboard) != owner) {
        return {Outcome::Replaced, {}};
    }
    if (!text || text->empty()) {
        return {Outcome::NoText, {}};
    }
    return {Outcome::Text, std::move(*text)};
}

} // namespace sorviken::desktop::x11
