// sorviken-shell-clipboard: the clipboard's keeper for the GNOME Shell
// extension's fix. The shell can hold a clipboard in one MIME type only and
// says nobody when a program fetches it; an X11 client on the shell's
// Xwayland can do both, since the shell bridges the X11 clipboard to its
// Wayland programs with every target. So the extension starts this program
// before the copy key, and it:
//   - sets the clipboard aside, every target as Xwayland shows it;
//   - serves the conversion for the paste, and says when the paste has
//     been fetched;
//   - puts the clipboard back, and keeps it alive until another program
//     takes the clipboard.
//
// It talks on standard input and output, one line a message:
//   it says   "saved TARGET..."          the clipboard set aside, each
//                                          target's name percent-encoded
//                                          (LibreOffice's hold spaces and
//                                          quotes; any byte survives) (or it ends
//                                          with status 2, the reason on
//                                          standard error: no X11 display,
//                                          an owner that did not answer)
//   asked     "serve N" and N bytes      -> "owned" | "not-owned"
//   asked     "paste-next"               -> "ready": a data request from now
//                                          on is the paste's (the extension
//                                          asks once the shell shows our
//                                          clipboard and it has read it back,
//                                          so every earlier request, such as
//                                          the shell's own copy for keeping,
//                                          came before)
//   asked     "paste-sent"               -> "late" (the paste time is over),
//                                          then "pasted" | "not-pasted",
//                                          then it puts the clipboard back;
//                                          or "taken": another program took
//                                          the clipboard before the paste's
//                                          fetch came, which it can no longer
//                                          see; it waits for "restore" then
//   asked     "restore"                  -> puts the clipboard back
//   asked     "leave"                    -> ends, the clipboard untouched
// Once the clipboard is back it says "restored". It then still takes
//   asked     "restore"                  -> "restored": the clipboard put
//                                          back again, over a copy that a
//                                          watcher re-set after the fix
//   asked     "leave"                    -> ends the talk
// and, talked to no longer, serves the clipboard until another program
// takes it. The end of its input, at any point, counts as "restore" and
// then "leave": should the shell stop halfway, the clipboard still comes
// back.

#include "ClipboardKeeper.h"
#include "PasteFetchWait.h"
#include "SelectionFix.h"
#include "SelectionOwner.h"
#include "SelectionReader.h"
#include "TextContents.h"
#include "XConnection.h"

#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

// A name with every byte but letters, digits and "/.;=_+-" written as %XX,
// so that a line of names split at spaces gives each back.
std::string percentEncoded(std::string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || std::strchr("/.;=_+-", c) != nullptr) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0xF];
        }
    }
    return encoded;
}

using namespace sorviken::desktop;
using namespace sorviken::desktop::x11;

constexpr FixTimeouts kTimes{};

void say(const std::string& line) {
    const std::string text = line + "\n";
    // A shell that has gone reads nothing more; the clipboard still comes
    // back.
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, text.data(), text.size());
}

std::string atomName(XConnection& x, xcb_atom_t atom) {
    auto reply =
        takeReply(xcb_get_atom_name_reply(x.get(), xcb_get_atom_name(x.get(), atom), nullptr));
    if (!reply) {
        return {};
    }
    return {xcb_get_atom_name_name(reply.get()),
            static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get()))};
}

// The decimal number that fills `line` from `from` on.
bool readSize(const std::string& line, std::size_t from, std::size_t& size) {
    const char* const last = line.data() + line.size();
    const auto [end, error] = std::from_chars(line.data() + from, last, size);
    return error == std::errc() && end == last;
}

// The extension's messages, read while the clipboard is served: every wait
// for them serves the X11 requests that come meanwhile.
class Commands {
public:
    explicit Commands(XConnection& x) : x_(x) { x_.setWakeDescriptor(STDIN_FILENO); }

    // The next line; none at the end of the input.
    std::optional<std::string> line() {
        std::size_t end;
        while ((end = buffer_.find('\n')) == std::string::npos) {
            if (!fill()) {
                return std::nullopt;
            }
        }
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
    }

    // Waits for commands again, where the input has not ended.
    void listen() {
        if (!ended_) {
            x_.setWakeDescriptor(STDIN_FILENO);
        }
    }

    // The next `count` bytes; none at the end of the input.
    std::optional<std::string> bytes(std::size_t count) {
        while (buffer_.size() < count) {
            if (!fill()) {
                return std::nullopt;
            }
        }
        std::string bytes = buffer_.substr(0, count);
        buffer_.erase(0, count);
        return bytes;
    }

private:
    bool fill() {
        while (!ended_ && !x_.broken()) {
            x_.waitFor(Clock::now() + std::chrono::hours(1),
                       [&](const xcb_generic_event_t&) { return x_.woken(); });
            if (!x_.woken()) {
                continue;
            }
            char chunk[65536];
            const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
            if (got > 0) {
                buffer_.append(chunk, static_cast<std::size_t>(got));
                return true;
            }
            // The end wakes every wait from here on: no longer watched.
            ended_ = true;
            x_.setWakeDescriptor(-1);
        }
        return false;
    }

    XConnection& x_;
    std::string buffer_;
    bool ended_ = false;
};

} // namespace

int main() {
    // A shell gone halfway must not end us before the clipboard is back.
    signal(SIGPIPE, SIG_IGN);
    XConnection x;
    if (!x.connected()) {
        std::fprintf(stderr, "no X11 display to keep the clipboard on\n");
        return 2;
    }
    const xcb_atom_t clipboardAtom = x.atom("CLIPBOARD");
    SelectionReader reader(x);
    const SavedSelection saved = reader.readAll(clipboardAtom, x.serverTime(), kTimes.perTarget);
    if (!saved.complete) {
        std::fprintf(stderr, "the clipboard's owner did not hand every target over in time\n");
        return 2;
    }
    std::string savedLine = "saved";
    for (const auto& target : saved.contents.targets) {
        if (target.data) {
            savedLine += " " + percentEncoded(atomName(x, target.target));
        }
    }
    say(savedLine);

    SelectionOwner clipboard(x, clipboardAtom);
    Commands commands(x);
    int mark = 0;
    while (const auto command = commands.line()) {
        if (*command == "leave") {
            return 0;
        }
        if (std::size_t size = 0; command->starts_with("serve ") && readSize(*command, 6, size)) {
            const auto text = commands.bytes(size);
            if (!text) {
                break;
            }
            say(clipboard.own(textContents(x, *text), x.serverTime()) ? "owned" : "not-owned");
        } else if (*command == "paste-next") {
            mark = clipboard.dataRequests();
            say("ready");
        } else if (*command == "paste-sent") {
            // The paste's fetch is a data request that came after the mark,
            // answered in full.
            const auto fetched = [&] {
                return clipboard.latestDelivered() > mark && !clipboard.transferring();
            };
            const bool pasted = waitForPasteFetch(
                x, clipboard, {kTimes.paste, kTimes.pasteGrace, kTimes.quiet}, fetched,
                [&] { return clipboard.lastRequest(); }, [] { say("late"); });
            if (!pasted && clipboard.lost() && !fetched()) {
                // The paste may still come, from whoever took the clipboard:
                // the clipboard goes back only when the extension says.
                say("taken");
                continue;
            }
            say(pasted ? "pasted" : "not-pasted");
            break;
        } else if (*command == "restore") {
            break;
        } else {
            say("unknown " + *command);
        }
    }

    // Nothing is read from the extension while the clipboard goes back: its
    // next line would wake every wait.
    x.setWakeDescriptor(-1);
    clipboard.own(saved.contents, x.serverTime());
    const bool handed = handToClipboardManager(x, clipboard);
    say("restored");
    commands.listen();
    while (const auto command = commands.line()) {
        if (*command == "leave") {
            break;
        }
        if (*command == "restore") {
            clipboard.own(saved.contents, x.serverTime());
            say("restored");
        } else {
            say("unknown " + *command);
        }
    }
    x.setWakeDescriptor(-1);
    close(STDOUT_FILENO);
    if (clipboard.owning() && !handed) {
        serveUntilReplaced(x, {&clipboard});
    }
    return 0;
}
