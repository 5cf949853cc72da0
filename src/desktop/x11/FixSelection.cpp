#include "FixSelection.h"

#include "ClipboardKeeper.h"
#include "FocusedWindow.h"
#include "Keyboard.h"
#include "Latin1.h"
#include "SelectionOwner.h"
#include "SelectionReader.h"
#include "TerminalClasses.h"
#include "Utf8Conversion.h"
#include "XConnection.h"

#include <X11/keysym.h>
#include <xcb/xfixes.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace sorviken::desktop::x11 {

namespace {

constexpr auto kReadTime = std::chrono::seconds(3);

// A text on offer in the formats programs ask for.
SelectionContents textContents(XConnection& x, const std::string& utf8) {
    SelectionContents contents;
    contents.owned = true;
    const xcb_atom_t utf8String = x.atom("UTF8_STRING");
    contents.targets.push_back({x.atom("TARGETS"), std::nullopt});
    contents.targets.push_back({x.atom("TIMESTAMP"), std::nullopt});
    contents.targets.push_back({utf8String, SelectionData{utf8String, 8, utf8}});
    contents.targets.push_back(
        {x.atom("text/plain;charset=utf-8"), SelectionData{utf8String, 8, utf8}});
    contents.targets.push_back({x.atom("TEXT"), SelectionData{utf8String, 8, utf8}});
    if (auto latin1 = utf8ToLatin1(utf8)) {
        contents.targets.push_back(
            {XCB_ATOM_STRING, SelectionData{XCB_ATOM_STRING, 8, std::move(*latin1)}});
    }
    return contents;
}

class SelectionFixer {
public:
    SelectionFixer(XConnection& x, Direction direction, const FixTimeouts& timeouts)
        : x_(x), direction_(direction), timeouts_(timeouts), reader_(x),
          clipboard_(x.atom("CLIPBOARD")), clipboardOwner_(x, clipboard_) {}

    FixResult run();
    SelectionOwner& clipboardOwner() { return clipboardOwner_; }

private:
    FixResult fixInTerminal(const FocusedWindow& terminal);
    FixResult fixByCopyAndPaste();
    std::optional<xcb_timestamp_t> copySelection(Keyboard& keyboard);
    bool waitForPasteFetch();

    XConnection& x_;
    Direction direction_;
    FixTimeouts timeouts_;
    SelectionReader reader_;
    xcb_atom_t clipboard_;
    SelectionOwner clipboardOwner_;
};

FixResult SelectionFixer::run() {
    const auto* xfixes = xcb_get_extension_data(x_.get(), &xcb_xfixes_id);
    if (xfixes == nullptr || !xfixes->present) {
        return {FixOutcome::Failed, "the X server lacks the XFIXES extension"};
    }
    takeReply(xcb_xfixes_query_version_reply(x_.get(), xcb_xfixes_query_version(x_.get(), 5, 0),
                                             nullptr));
    const auto focused = findFocusedWindow(x_);
    if (!focused) {
        return {FixOutcome::Failed, "no window has the keyboard focus"};
    }
    if (isTerminal(focused->instanceName, focused->className,
                   terminalClasses(processEnvironment))) {
        return fixInTerminal(*focused);
    }
    return fixByCopyAndPaste();
}

FixResult SelectionFixer::fixInTerminal(const FocusedWindow& terminal) {
    const auto text = reader_.readText(XCB_ATOM_PRIMARY, x_.serverTime(), Clock::now() + kReadTime);
    if (!text || text->empty()) {
        return {FixOutcome::NothingSelected, "nothing is selected in the terminal"};
    }
    if (!clipboardOwner_.own(textContents(x_, convertUtf8(direction_, *text)), x_.serverTime())) {
        return {FixOutcome::Failed, "the clipboard could not be taken"};
    }
    return {FixOutcome::LeftOnClipboard,
            "the focused window is a terminal (" + terminal.className +
                "), where Ctrl+C would interrupt the running program: its selection was "
                "converted and left on the clipboard; paste it with Ctrl+Shift+V"};
}

// Sends Ctrl+C and waits for the program to take the clipboard; the time it
// took it at, or none when it took nothing: then nothing was selected.
std::optional<xcb_timestamp_t> SelectionFixer::copySelection(Keyboard& keyboard) {
    const std::uint32_t events = XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER;
    xcb_xfixes_select_selection_input(x_.get(), x_.window(), clipboard_, events);
    if (!keyboard.sendControlChord(XK_c)) {
        return std::nullopt;
    }
    const std::uint8_t notifyType =
        xcb_get_extension_data(x_.get(), &xcb_xfixes_id)->first_event + XCB_XFIXES_SELECTION_NOTIFY;
    std::optional<xcb_timestamp_t> taken;
    x_.waitFor(Clock::now() + timeouts_.copy, [&](const xcb_generic_event_t& event) {
        if (eventType(event) != notifyType) {
            return false;
        }
        const auto& notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t&>(event);
        if (notify.selection != clipboard_ || notify.owner == XCB_NONE ||
            notify.owner == x_.window()) {
            return false;
        }
        taken = notify.selection_timestamp;
        return true;
    });
    xcb_xfixes_select_selection_input(x_.get(), x_.window(), clipboard_, 0);
    return taken;
}

// Waits until the program has fetched the pasted text and asks for nothing
// more for a moment; false when it fetched nothing in time.
bool SelectionFixer::waitForPasteFetch() {
    const auto deadline = Clock::now() + timeouts_.paste;
    x_.waitFor(deadline, [&](const xcb_generic_event_t&) {
        return clipboardOwner_.dataServed() > 0 && !clipboardOwner_.transferring();
    });
    if (clipboardOwner_.dataServed() == 0 || clipboardOwner_.transferring()) {
        return false;
    }
    // A program may ask for more than one format; the old clipboard goes
    // back once the requests have stopped.
    while (Clock::now() - clipboardOwner_.lastRequest() < timeouts_.quiet &&
           Clock::now() < deadline) {
        x_.waitFor(clipboardOwner_.lastRequest() + timeouts_.quiet, nullptr);
    }
    return true;
}

FixResult SelectionFixer::fixByCopyAndPaste() {
    Keyboard keyboard(x_);
    if (!keyboard.canSendKeys()) {
        return {FixOutcome::Failed, "the X server lacks the XTEST extension"};
    }
    // The keys of the shortcut that started us would otherwise join our
    // Ctrl+C: Ctrl+Shift+C is no copy.
    keyboard.waitUntilKeysReleased(Clock::now() + timeouts_.keysHeld);

    const SelectionContents saved =
        reader_.readAll(clipboard_, x_.serverTime(), Clock::now() + kReadTime);
    const auto copied = copySelection(keyboard);
    if (!copied) {
        return {FixOutcome::NothingSelected, "nothing is selected"};
    }
    const auto text = reader_.readText(clipboard_, *copied, Clock::now() + kReadTime);
    if (!text || text->empty()) {
        clipboardOwner_.own(saved, x_.serverTime());
        return {FixOutcome::NothingSelected, "nothing is selected"};
    }

    if (!clipboardOwner_.own(textContents(x_, convertUtf8(direction_, *text)), x_.serverTime())) {
        return {FixOutcome::Failed, "the clipboard could not be taken"};
    }
    keyboard.sendControlChord(XK_v);
    const bool fetched = waitForPasteFetch();
    clipboardOwner_.own(saved, x_.serverTime());
    if (!fetched) {
        return {FixOutcome::Failed, "the focused program took no paste"};
    }
    return {FixOutcome::Replaced, {}};
}

int statusOf(FixOutcome outcome) {
    return outcome == FixOutcome::Replaced || outcome == FixOutcome::LeftOnClipboard ? 0 : 1;
}

} // namespace

int fixSelection(Direction direction, const FixTimeouts& timeouts) {
    XConnection x;
    if (!x.connected()) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr, "sorviken: fixing the selection needs an X11 session, and %s%s%s\n",
                     display ? "the display " : "DISPLAY is not set", display ? display : "",
                     display ? " cannot be reached" : "");
        return 1;
    }
    SelectionFixer fixer(x, direction, timeouts);
    const FixResult result = fixer.run();
    if (!result.message.empty()) {
        std::fprintf(stderr, "sorviken: %s\n", result.message.c_str());
    }
    const int status = statusOf(result.outcome);
    if (keepSelectionAlive(x, fixer.clipboardOwner()) == KeptBy::DetachedChild) {
        std::fflush(nullptr);
        _exit(status);
    }
    return status;
}

} // namespace sorviken::desktop::x11
