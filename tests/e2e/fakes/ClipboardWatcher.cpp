// A clipboard watcher of our own for the end-to-end tests, as clipboard
// history tools are: it hears of every new clipboard owner through XFIXES
// and fetches its text (UTF8_STRING) at once, printing each fetch. With
// --stall-incr, a fetch that the owner answers in increments is left
// unread: the owner waits for a deletion of the property that never comes.
// With --take, each text fetched is then taken as its own clipboard, as
// watchers that keep a clipboard alive after its program ends do.

#include "SelectionFetch.h"
#include "SelectionServer.h"
#include "Xcb.h"

#include <xcb/xfixes.h>

#include <cstdio>
#include <list>

namespace fakes {
namespace {

std::string hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", value);
    return text;
}

int run(int argc, char** argv) {
    bool stallIncrements = false;
    bool take = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--stall-incr") {
            stallIncrements = true;
        } else if (std::string(argv[i]) == "--take") {
            take = true;
        } else {
            std::fprintf(stderr, "usage: clipboard_watcher [--stall-incr] [--take]\n");
            return 2;
        }
    }
    Connection x;
    const auto* xfixes = xcb_get_extension_data(x.get(), &xcb_xfixes_id);
    if (xfixes == nullptr || !xfixes->present) {
        std::fprintf(stderr, "the X server lacks XFIXES\n");
        return 1;
    }
    std::free(
        xcb_xfixes_query_version_reply(x.get(), xcb_xfixes_query_version(x.get(), 5, 0), nullptr));
    const xcb_window_t window = x.createHiddenWindow();
    const xcb_atom_t clipboard = x.atom("CLIPBOARD");
    xcb_xfixes_select_selection_input(x.get(), window, clipboard,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
    const std::uint8_t ownerChanged = xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY;
    say("watching");

    // Each fetch writes into a property of its own, so that a stalled one
    // does not stand in the way of the next.
    std::list<std::pair<xcb_window_t, SelectionFetch>> fetches;
    unsigned fetchCount = 0;
    SelectionServer taken(x, window, clipboard);
    xcb_timestamp_t lastSeen = XCB_CURRENT_TIME;
    for (;;) {
        Event event = x.nextEvent();
        if (taken.handle(*event) != SelectionServer::Handled::NotOurs) {
            continue;
        }
        if (eventType(*event) == ownerChanged) {
            const auto& notify =
                reinterpret_cast<const xcb_xfixes_selection_notify_event_t&>(*event);
            if (notify.owner == XCB_NONE || notify.owner == window) {
                continue;
            }
            lastSeen = notify.timestamp;
            const xcb_atom_t property = x.atom("_WATCHER_FETCH_" + std::to_string(fetchCount++));
            fetches.emplace_back(
                notify.owner, SelectionFetch(x, window, clipboard, x.atom("UTF8_STRING"), property,
                                             notify.selection_timestamp, stallIncrements));
            say("new owner " + hex(notify.owner) + ", fetching");
            continue;
        }
        for (auto fetch = fetches.begin(); fetch != fetches.end(); ++fetch) {
            auto& [owner, transfer] = *fetch;
            if (!transfer.handle(*event)) {
                continue;
            }
            switch (transfer.state()) {
            case SelectionFetch::State::Done:
                say("fetched " + std::to_string(transfer.bytes().size()) + " bytes from " +
                    hex(owner) + ": " + transfer.bytes().substr(0, 60));
                if (take) {
                    const xcb_atom_t utf8 = x.atom("UTF8_STRING");
                    const bool owning =
                        taken.own({{utf8, utf8, transfer.bytes()},
                                   {x.atom("text/plain;charset=utf-8"),
                                    x.atom("text/plain;charset=utf-8"), transfer.bytes()}},
                                  lastSeen);
                    say(owning ? "took the clipboard" : "could not take the clipboard");
                }
                break;
            case SelectionFetch::State::Refused:
                say("refused by " + hex(owner));
                break;
            case SelectionFetch::State::Stalled:
                say("stalling an incremental fetch from " + hex(owner));
                break;
            default:
                break;
            }
            if (transfer.finished()) {
                fetches.erase(fetch);
            }
            break;
        }
    }
}

} // namespace
} // namespace fakes

int main(int argc, char** argv) {
    return fakes::run(argc, argv);
}
