// A clipboard owner of our own for the end-to-end tests: it takes the
// clipboard with the formats given on the command line, each answered after
// its own delay, prints "owning" once it owns it, and ends when another
// program takes the clipboard.
//
//   fake_clipboard_owner [--target-delay MS] --target NAME=DATA[@MS]... [--target-file
//   NAME=FILE]...
//
// A format's own delay (@MS, digits only) overrides --target-delay.

#include "SelectionServer.h"
#include "Xcb.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace fakes {
namespace {

struct TargetOption {
    std::string name;
    std::string data;
    std::optional<Milliseconds> delay;
};

[[noreturn]] void usage() {
    std::fprintf(stderr,
                 "usage: fake_clipboard_owner [--target-delay MS] --target NAME=DATA[@MS]..."
                 " [--target-file NAME=FILE]...\n");
    std::exit(2);
}

TargetOption parseTarget(const std::string& text) {
    const auto equals = text.find('=');
    if (equals == std::string::npos || equals == 0) {
        usage();
    }
    TargetOption target{text.substr(0, equals), text.substr(equals + 1), std::nullopt};
    const auto at = target.data.rfind('@');
    if (at != std::string::npos && at + 1 < target.data.size() &&
        target.data.find_first_not_of("0123456789", at + 1) == std::string::npos) {
        target.delay = parseMilliseconds("--target", target.data.substr(at + 1));
        target.data.resize(at);
    }
    return target;
}

std::string readWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::exit(2);
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

int run(int argc, char** argv) {
    std::vector<TargetOption> targets;
    Milliseconds commonDelay{0};
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            usage();
        }
        const std::string value = argv[++i];
        if (option == "--target") {
            targets.push_back(parseTarget(value));
        } else if (option == "--target-file") {
            TargetOption target = parseTarget(value);
            target.data = readWholeFile(target.data);
            targets.push_back(std::move(target));
        } else if (option == "--target-delay") {
            commonDelay = parseMilliseconds(option, value);
        } else {
            usage();
        }
    }
    if (targets.empty()) {
        usage();
    }

    Connection x;
    const xcb_window_t window = x.createHiddenWindow();
    std::vector<Offer> offers;
    for (const TargetOption& target : targets) {
        // The data goes out typed as its format, as xclip -t does; the text
        // formats of the protocol have types of their own.
        const xcb_atom_t atom = x.atom(target.name);
        const xcb_atom_t type = target.name == "TEXT" ? x.atom("UTF8_STRING") : atom;
        offers.push_back({atom, type, target.data, target.delay.value_or(commonDelay)});
    }
    // A property change gives the server's time, which a selection must be taken at.
    xcb_change_property(x.get(), XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        0, nullptr);
    xcb_timestamp_t now = XCB_CURRENT_TIME;
    while (Event event = x.nextEvent()) {
        if (eventType(*event) == XCB_PROPERTY_NOTIFY) {
            now = reinterpret_cast<const xcb_property_notify_event_t&>(*event).time;
            break;
        }
    }
    SelectionServer clipboard(x, window, x.atom("CLIPBOARD"));
    if (!clipboard.own(std::move(offers), now)) {
        std::fprintf(stderr, "the clipboard was not given to us\n");
        return 1;
    }
    say("owning");
    for (;;) {
        Event event = x.nextEvent();
        if (clipboard.handle(*event) == SelectionServer::Handled::Lost) {
            say("lost the clipboard");
            return 0;
        }
    }
}

} // namespace
} // namespace fakes

int main(int argc, char** argv) {
    return fakes::run(argc, argv);
}
