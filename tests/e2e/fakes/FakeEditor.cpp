// A text editor of our own for the end-to-end tests of the fix: a window
// that keeps a document and a selection, copies with Ctrl+C and pastes with
// Ctrl+V the way toolkits do, and can be made slow at each step. While it
// waits out a delay it handles no event, as a busy program, and so answers
// no _NET_WM_PING either; or it can copy late while it goes on handling
// events, as a program that answers the ping from its event handler and
// handles the key later, from a queue of its own. It writes its document to a file after every
// change and every key chord it receives to a log, for the tests to read.
// With --caret-keys it also keeps a caret that Home, End, Left and Right
// move, and Shift with them selects, Shift+Right over as many characters at
// once as told: a program whose steps are not the characters it shows.
// With --refuses-copy its copy key copies nothing, as a password field's.

#include "Encoding.h"
#include "KeyNames.h"
#include "SelectionFetch.h"
#include "SelectionServer.h"
#include "Xcb.h"

#include <xcb/xcb_keysyms.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <list>
#include <sstream>
#include <vector>

namespace fakes {
namespace {

// An event loop built on one X connection and one window turns key presses into edits of an
// in-memory UTF-8 document. Each pass of the loop first settles what has come due, expired pastes
// and then late copies, and offers the event to the two selection servers, then to the pastes
// under way, and only then to the key and message handlers. Copies hand text to a selection
// server, which answers other programs later; pastes start a fetch whose text is inserted when it
// arrives. The caret and anchor are shared by editing, selecting and copying, so a late copy or
// paste acts on the selection as it is by then.
constexpr std::uint32_t kKeyA = 'a', kKeyC = 'c', kKeyV = 'v';
constexpr std::uint32_t kKeyBackSpace = 0xff08, kKeyInsert = 0xff63, kKeyDelete = 0xffff;
constexpr std::uint32_t kKeyHome = 0xff50, kKeyLeft = 0xff51, kKeyRight = 0xff53, kKeyEnd = 0xff57;
// A program gives up on a paste whose owner never answers.
constexpr Milliseconds kPasteGiveUp{10000};

struct EditorOptions {
    std::string windowClass = "fake-editor";
    std::string documentFile;
    std::string keysLogFile;
    std::string initialFile;
    // A copy delay blocks the whole program, while a deferred copy waits in a queue as events go
    // on being handled. The two add up when both are given: the deferred copy, once due, still
    // stays busy for this long.
    Milliseconds copyDelay{0};
    // Unset and 0 differ: unset copies within the key's own handling, 0 still goes through the
    // queue and copies on a later pass of the loop.
    std::optional<Milliseconds> deferredCopy;
    Milliseconds pasteDelay{0};
    Milliseconds serveDelay{0};
    bool answersPing = true;
    bool emacsKeys = false;
    int caretStep = 0; // characters one Shift+Right goes over; none: no caret keys
    bool refusesCopy = false;
};

[[noreturn]] void usage() {
    std::fprintf(stderr,
                 "usage: fake_editor [--class NAME] [--document FILE] [--keys-log FILE]\n"
                 "                   [--initial FILE] [--copy-delay MS] [--paste-delay MS]\n"
                 "                   [--serve-delay MS] [--deferred-copy MS] [--no-ping]\n"
                 "                   [--emacs-keys] [--caret-keys STEP] [--refuses-copy]\n");
    std::exit(2);
}

EditorOptions parseOptions(int argc, char** argv) {
    EditorOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Takes the argument after the option and moves i onto it, so that the loop does not read
        // the value as an option. An option that needs a value but comes last ends in usage().
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
            }
            return argv[++i];
        };
        if (option == "--class") {
            options.windowClass = value();
        } else if (option == "--document") {
            options.documentFile = value();
        } else if (option == "--keys-log") {
            options.keysLogFile = value();
        } else if (option == "--initial") {
            options.initialFile = value();
        } else if (option == "--copy-delay") {
            options.copyDelay = parseMilliseconds(option, value());
        } else if (option == "--deferred-copy") {
            options.deferredCopy = parseMilliseconds(option, value());
        } else if (option == "--paste-delay") {
            options.pasteDelay = parseMilliseconds(option, value());
        } else if (option == "--serve-delay") {
            options.serveDelay = parseMilliseconds(option, value());
        } else if (option == "--no-ping") {
            options.answersPing = false;
        } else if (option == "--emacs-keys") {
            options.emacsKeys = true;
        } else if (option == "--caret-keys") {
            options.caretStep = std::stoi(value());
        } else if (option == "--refuses-copy") {
            options.refusesCopy = true;
        } else {
            usage();
        }
    }
    return options;
}

class FakeEditor {
public:
    explicit FakeEditor(EditorOptions options);
    // The body of the destructor runs before the members are destroyed, so the key symbols are
    // freed while the connection they were made from still exists.
    ~FakeEditor() { xcb_key_symbols_free(keySymbols_); }
    [[noreturn]] void run();

private:
    // A paste that has been asked for and not yet answered. Several can be under way at once, each
    // with its own deadline.
    struct Paste {
        SelectionFetch fetch;
        std::chrono::steady_clock::time_point giveUpAt;
    };

    void createWindow();
    void onKeyPress(const xcb_key_press_event_t& press);
    void onClientMessage(const xcb_client_message_event_t& message);
    bool onPasteEvent(const xcb_generic_event_t& event);
    void dropExpiredPastes();
    Milliseconds untilNextGiveUp() const;
    Milliseconds untilNextWake() const;
    void copyIfDue();

    std::vector<Offer> offersOf(const std::string& text);
    bool onCaretKey(xcb_keysym_t key, bool shifted, xcb_timestamp_t time);
    std::string selectedText() const;
    void select(xcb_timestamp_t time);
    void copy(xcb_timestamp_t time, bool cut);
    void copyNow(xcb_timestamp_t time, bool cut);
    void paste(xcb_timestamp_t time);
    void replaceSelection(const std::string& text);
    void saveDocument() const;
    void logChord(const std::string& chord);

    EditorOptions options_;
    // Must stay declared before the window, the key symbols and the selection servers: members are
    // initialised in the order of declaration, and all of those are made from the connection.
    Connection x_;
    xcb_window_t window_ = XCB_NONE;
    xcb_key_symbols_t* keySymbols_;
    SelectionServer clipboard_;
    // Toolkits show every selection as PRIMARY, and keep it there after
    // the selection is gone.
    SelectionServer primary_;
    std::string document_;
    // The caret and, while something is selected, the selection's other
    // end, as byte offsets; Ctrl+A selects the whole document.
    std::size_t caret_ = 0;
    // Set without a selection too, when it equals the caret, as after Shift+Left at the start of
    // the document. Code that needs selected text therefore asks selectedText() for emptiness, not
    // whether this is set.
    std::optional<std::size_t> anchor_;
    std::list<Paste> pastes_;
    struct DeferredCopy {
        xcb_timestamp_t time;
        bool cut;
        std::chrono::steady_clock::time_point at;
    };
    std::list<DeferredCopy> deferredCopies_; // in the order of their keys
    unsigned pasteCount_ = 0;
};

// The window is only an id while the members are initialised; createWindow() makes the window
// itself, after the initial text has been read.
FakeEditor::FakeEditor(EditorOptions options)
    : options_(std::move(options)), window_(xcb_generate_id(x_.get())),
      keySymbols_(xcb_key_symbols_alloc(x_.get())), clipboard_(x_, window_, x_.atom("CLIPBOARD")),
      primary_(x_, window_, XCB_ATOM_PRIMARY) {
    // Only the clipboard is slowed; PRIMARY is served without this delay.
    clipboard_.setServeDelay(options_.serveDelay);
    if (!options_.initialFile.empty()) {
        std::ifstream initial(options_.initialFile, std::ios::binary);
        if (!initial) {
            std::fprintf(stderr, "cannot read %s\n", options_.initialFile.c_str());
            std::exit(2);
        }
        std::ostringstream text;
        text << initial.rdbuf();
        document_ = text.str();
        caret_ = document_.size();
    }
    createWindow();
    // Writes the starting document before run() says "ready", so a test that waits for that word
    // finds the file already there.
    saveDocument();
}

void FakeEditor::createWindow() {
    xcb_screen_t* screen = x_.screen();
    // The values must stand in the order of their mask bits, the background before the events.
    // Property changes are asked for because an owner that sends a long text in increments
    // announces each piece by changing a property of this window.
    const std::uint32_t values[] = {
        screen->white_pixel, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_PROPERTY_CHANGE |
                                 XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE};
    xcb_create_window(x_.get(), XCB_COPY_FROM_PARENT, window_, screen->root, 100, 100, 480, 320, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);

    auto setString = [&](xcb_atom_t property, xcb_atom_t type, const std::string& value) {
        xcb_change_property(x_.get(), XCB_PROP_MODE_REPLACE, window_, property, type, 8,
                            static_cast<std::uint32_t>(value.size()), value.data());
    };
    const std::string& name = options_.windowClass;
    // WM_CLASS is two strings, instance and class, each ended by a zero byte. The default name of
    // 11 characters makes 24 bytes, and they go out whole because the length comes from the
    // string's size, not from its first zero.
    setString(XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, name + '\0' + name + '\0');
    setString(XCB_ATOM_WM_NAME, XCB_ATOM_STRING, name);
    setString(x_.atom("_NET_WM_NAME"), x_.atom("UTF8_STRING"), name);
    char host[256] = {};
    // One byte less than the buffer is offered, so a host name that is cut short still ends in a
    // zero.
    gethostname(host, sizeof host - 1);
    setString(XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, host);
    // A process number means something only on its own machine, so it goes with the host name set
    // above.
    const auto pid = static_cast<std::uint32_t>(getpid());
    xcb_change_property(x_.get(), XCB_PROP_MODE_REPLACE, window_, x_.atom("_NET_WM_PID"),
                        XCB_ATOM_CARDINAL, 32, 1, &pid);
    std::vector<xcb_atom_t> protocols = {x_.atom("WM_DELETE_WINDOW")};
    if (options_.answersPing) {
        protocols.push_back(x_.atom("_NET_WM_PING"));
    }
    xcb_change_property(x_.get(), XCB_PROP_MODE_REPLACE, window_, x_.atom("WM_PROTOCOLS"),
                        XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(protocols.size()),
                        protocols.data());
    // WM_HINTS with input set: the window manager gives us the focus.
    const std::uint32_t hints[9] = {1, 1, 0, 0, 0, 0, 0, 0, 0};
    xcb_change_property(x_.get(), XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_HINTS,
                        XCB_ATOM_WM_HINTS, 32, 9, hints);
    // Mapped last: a window manager reads the properties when the window appears, and would
    // otherwise meet it without its class, protocols or hints.
    xcb_map_window(x_.get(), window_);
    x_.flush();
}

void FakeEditor::run() {
    say("ready");
    for (;;) {
        // The wait ends at the nearest deadline even if no event comes. Both calls below then run
        // on every pass, with an event or without one, so steady traffic cannot hold back a late
        // copy or an expired paste.
        Event event = x_.nextEvent(untilNextWake());
        dropExpiredPastes();
        copyIfDue();
        if (!event) {
            continue;
        }
        // An event taken by a selection server or by a paste goes no further; the switch on event
        // types below sees only what none of them claimed.
        switch (clipboard_.handle(*event)) {
        case SelectionServer::Handled::Lost:
            say("lost the clipboard");
            continue;
        case SelectionServer::Handled::Served:
            continue;
        case SelectionServer::Handled::NotOurs:
            break;
        }
        if (primary_.handle(*event) != SelectionServer::Handled::NotOurs) {
            continue;
        }
        if (onPasteEvent(*event)) {
            continue;
        }
        switch (eventType(*event)) {
        case XCB_KEY_PRESS:
            onKeyPress(reinterpret_cast<const xcb_key_press_event_t&>(*event));
            break;
        case XCB_MAPPING_NOTIFY:
            // xdotool binds spare keys for characters the map lacks.
            xcb_refresh_keyboard_mapping(
                keySymbols_, reinterpret_cast<xcb_mapping_notify_event_t*>(event.get()));
            break;
        case XCB_CLIENT_MESSAGE:
            onClientMessage(reinterpret_cast<const xcb_client_message_event_t&>(*event));
            break;
        default:
            break;
        }
    }
}

void FakeEditor::onKeyPress(const xcb_key_press_event_t& press) {
    // Column 0 is the key's symbol without Shift, so the shortcuts compare with a small 'a', 'c'
    // or 'v' whatever Shift or Lock say. Modifier keys pressed alone are neither logged nor acted
    // on.
    const xcb_keysym_t key = xcb_key_symbols_get_keysym(keySymbols_, press.detail, 0);
    if (key == XCB_NO_SYMBOL || isModifierKey(key)) {
        return;
    }
    // Logged before anything is done with it, so the log also holds chords that change nothing and
    // shows a copy or paste key before its delay has passed.
    logChord(chordName(key, press.state));
    // Lock and NumLock change no shortcut.
    const std::uint16_t shortcutMask =
        XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
    // Ctrl+C with NumLock on, where NumLock is Mod2, arrives as 0x14; the mask 0x4D leaves 0x04,
    // plain Control, and the key still copies.
    const std::uint16_t modifiers = press.state & shortcutMask;
    if (modifiers == XCB_MOD_MASK_CONTROL) {
        if (key == kKeyA) {
            select(press.time);
        } else if (key == kKeyC && !options_.emacsKeys) {
            copy(press.time, false);
        } else if (key == kKeyV && !options_.emacsKeys) {
            paste(press.time);
        }
        // Ends here for any key pressed with Control alone, so a chord that is no shortcut does
        // not type its letter.
        return;
    }
    // Has to come before the caret keys and typing, as the test below lets Shift alone pass. In
    // this mode Shift+Delete cuts and Shift+Insert pastes, while Ctrl+C and Ctrl+V are logged and
    // do nothing.
    if (modifiers == XCB_MOD_MASK_SHIFT && options_.emacsKeys &&
        (key == kKeyDelete || key == kKeyInsert)) {
        if (key == kKeyDelete) {
            copy(press.time, true);
        } else {
            paste(press.time);
        }
        return;
    }
    // Other chords with Control, Alt or Super type nothing. Ctrl+Shift+V leaves 0x05, and without
    // the Shift bit 0x04, so it stops here and is no paste.
    if ((modifiers & ~XCB_MOD_MASK_SHIFT) != 0) {
        return;
    }
    const bool shifted = (press.state & XCB_MOD_MASK_SHIFT) != 0;
    if (options_.caretStep > 0 && onCaretKey(key, shifted, press.time)) {
        return;
    }
    if (key == kKeyBackSpace) {
        if (!selectedText().empty()) {
            replaceSelection({});
        } else if (caret_ > 0) {
            // The caret counts bytes, so the length of the text before it without its last
            // character tells where that character begins. After "да" the caret is at 4, the start
            // comes out as 2, and two bytes go.
            const std::size_t start = withoutLastCharacter(document_.substr(0, caret_)).size();
            document_.erase(start, caret_ - start);
            caret_ = start;
            saveDocument();
        }
        return;
    }
    const bool locked = (press.state & XCB_MOD_MASK_LOCK) != 0;
    // Shift and Lock cancel each other out: either one alone picks the second symbol of the key,
    // both together the first again.
    const xcb_keysym_t typed =
        xcb_key_symbols_get_keysym(keySymbols_, press.detail, shifted != locked ? 1 : 0);
    if (auto text = typedText(typed)) {
        replaceSelection(*text);
    }
}

void FakeEditor::onClientMessage(const xcb_client_message_event_t& message) {
    if (message.type != x_.atom("WM_PROTOCOLS") || message.format != 32) {
        return;
    }
    const xcb_atom_t protocol = message.data.data32[0];
    if (protocol == x_.atom("WM_DELETE_WINDOW")) {
        say("closed");
        std::exit(0);
    }
    if (protocol == x_.atom("_NET_WM_PING") && options_.answersPing) {
        // The answer to a ping is the same message sent to the root window with only its window
        // field changed; the data must stay as it came, since the window manager knows its ping by
        // it.
        xcb_client_message_event_t pong = message;
        pong.window = x_.screen()->root;
        xcb_send_event(x_.get(), 0, x_.screen()->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&pong));
        // Requests wait in xcb's buffer until flushed; without this the answer could sit there
        // while the loop waits for its next event.
        x_.flush();
    }
}

std::vector<Offer> FakeEditor::offersOf(const std::string& text) {
    const xcb_atom_t utf8String = x_.atom("UTF8_STRING");
    const xcb_atom_t textPlain = x_.atom("text/plain;charset=utf-8");
    std::vector<Offer> offers = {{utf8String, utf8String, text, {}},
                                 {textPlain, textPlain, text, {}}};
    // STRING is offered only when every character fits Latin-1: "café" goes out as 4 bytes instead
    // of its 5 in UTF-8, while "привет" has no STRING offer at all.
    if (auto latin1 = latin1FromUtf8(text)) {
        offers.push_back({XCB_ATOM_STRING, XCB_ATOM_STRING, std::move(*latin1), {}});
    }
    return offers;
}

std::string FakeEditor::selectedText() const {
    if (!anchor_) {
        return {};
    }
    // The anchor may lie on either side of the caret: with the anchor at 6 and the caret at 2, the
    // selection is the four bytes from 2 up to 6.
    const std::size_t start = std::min(*anchor_, caret_);
    return document_.substr(start, std::max(*anchor_, caret_) - start);
}

// Home, End, Left and Right, with Shift or without; whether `key` was one.
bool FakeEditor::onCaretKey(xcb_keysym_t key, bool shifted, xcb_timestamp_t time) {
    // Bytes of the form 10xxxxxx continue a character: "п" is D0 BF, and BF & C0 gives 80. At the
    // document's end the answer is no, which stops the loop in forward.
    const auto isContinuation = [&](std::size_t at) {
        return at < document_.size() && (static_cast<unsigned char>(document_[at]) & 0xC0) == 0x80;
    };
    // Goes over whole characters and stops at the document's end. Two characters from 0 in "да"
    // lead to 2 and then 4; a third would stay at 4.
    const auto forward = [&](std::size_t at, int characters) {
        for (int i = 0; i < characters && at < document_.size(); ++i) {
            do {
                ++at;
            } while (isContinuation(at));
        }
        return at;
    };
    // Steps back at least one byte, then on past continuation bytes to the character's first: from
    // 4 in "да" to 3, then 2. At 0 it stays.
    const auto back = [&](std::size_t at) {
        while (at > 0 && isContinuation(--at)) {
        }
        return at;
    };
    const std::size_t lineStart = [&] {
        // The search starts before the caret, because a line break right at the caret ends this
        // line and does not begin it. In "ab\ncd" the caret at 2 gives line start 0, at 3 it gives
        // 3. Caret 0 is kept apart, since 0 - 1 would wrap round and search the whole document.
        const auto lineBreak = caret_ == 0 ? std::string::npos : document_.rfind('\n', caret_ - 1);
        return lineBreak == std::string::npos ? std::size_t{0} : lineBreak + 1;
    }();
    // On the last line find() gives npos, the largest value, and the smaller of the two is then
    // the document's end.
    const std::size_t lineEnd = std::min(document_.find('\n', caret_), document_.size());
    std::size_t to = caret_;
    switch (key) {
    case kKeyHome:
        to = lineStart;
        break;
    case kKeyEnd:
        to = lineEnd;
        break;
    case kKeyRight:
        // Without Shift, a selection collapses onto its end.
        to = shifted                   ? forward(caret_, options_.caretStep)
             : !selectedText().empty() ? std::max(*anchor_, caret_)
                                       : forward(caret_, 1);
        break;
    case kKeyLeft:
        // Without Shift a selection collapses onto its start. Shift+Left goes over a single
        // character whatever the caret step is; the step counts for Shift+Right alone.
        to = !shifted && !selectedText().empty() ? std::min(*anchor_, caret_) : back(caret_);
        break;
    default:
        return false;
    }
    // The anchor takes the caret's old place, so this must come before the caret moves. It must
    // also follow the switch, which still needs the old selection to collapse it.
    if (shifted && !anchor_) {
        anchor_ = caret_;
    } else if (!shifted) {
        anchor_.reset();
    }
    caret_ = to;
    // An emptied selection claims nothing, so PRIMARY keeps the text last shown there.
    if (const std::string selected = selectedText(); !selected.empty() && !options_.refusesCopy) {
        primary_.own(offersOf(selected), time);
    }
    return true;
}

void FakeEditor::select(xcb_timestamp_t time) {
    anchor_ = 0;
    caret_ = document_.size();
    if (!document_.empty() && !options_.refusesCopy) {
        primary_.own(offersOf(document_), time);
    }
    say("selected all");
}

void FakeEditor::copy(xcb_timestamp_t time, bool cut) {
    if (selectedText().empty() || options_.refusesCopy) {
        return; // nothing selected, or nothing to copy: the clipboard stays as it is
    }
    if (options_.deferredCopy) {
        // The key's time is kept for the claim, but not the text: copyNow() reads the selection
        // when the copy is due.
        deferredCopies_.push_back(
            {time, cut, std::chrono::steady_clock::now() + *options_.deferredCopy});
        say("copying later");
        return;
    }
    copyNow(time, cut);
}

void FakeEditor::copyNow(xcb_timestamp_t time, bool cut) {
    stayBusy(options_.copyDelay);
    // The key's time, as toolkits take it: a copy that comes later than
    // another program's claim loses to it.
    const std::string selected = selectedText();
    if (!clipboard_.own(offersOf(selected), time)) {
        say("the clipboard was not given to the copy");
        return;
    }
    say((cut ? "cut " : "copied ") + std::to_string(selected.size()) + " bytes");
    // Cut text is removed only once the clipboard is ours; after a refused claim the function has
    // already returned and the document keeps it.
    if (cut) {
        replaceSelection({});
    }
}

void FakeEditor::paste(xcb_timestamp_t time) {
    stayBusy(options_.pasteDelay);
    // A property for each paste, numbered from 0, keeps the answers of pastes under way at the
    // same time apart.
    const xcb_atom_t property = x_.atom("_FAKE_EDITOR_PASTE_" + std::to_string(pasteCount_++));
    pastes_.push_back(
        {SelectionFetch(x_, window_, x_.atom("CLIPBOARD"), x_.atom("UTF8_STRING"), property, time),
         std::chrono::steady_clock::now() + kPasteGiveUp});
    say("asked for the clipboard");
}

bool FakeEditor::onPasteEvent(const xcb_generic_event_t& event) {
    for (auto paste = pastes_.begin(); paste != pastes_.end(); ++paste) {
        if (!paste->fetch.handle(event)) {
            continue;
        }
        if (paste->fetch.state() == SelectionFetch::State::Done) {
            const std::string text = paste->fetch.bytes();
            // The text replaces what is selected when it arrives, which need not be what was
            // selected when the paste key was pressed.
            replaceSelection(text);
            say("pasted " + std::to_string(text.size()) + " bytes");
        } else if (paste->fetch.finished()) {
            say("the paste was refused");
        }
        // A fetch in increments takes many events, so the paste stays in the list until it is
        // finished. Erasing ends the iterator's life, and the return below leaves the loop before
        // it is used again.
        if (paste->fetch.finished()) {
            pastes_.erase(paste);
        }
        return true;
    }
    return false;
}

void FakeEditor::dropExpiredPastes() {
    const auto now = std::chrono::steady_clock::now();
    // Runs before the event is handled, so an answer that comes after the deadline finds no fetch
    // to take it and changes nothing in the document.
    std::erase_if(pastes_, [&](const Paste& paste) {
        if (paste.giveUpAt > now) {
            return false;
        }
        say("gave up on a paste");
        return true;
    });
}

void FakeEditor::copyIfDue() {
    // All deferred copies wait equally long, so the first in the queue is always the first due.
    // The clock is read anew each turn, as copyNow() may itself have stayed busy long enough for
    // the next to come due.
    while (!deferredCopies_.empty() &&
           deferredCopies_.front().at <= std::chrono::steady_clock::now()) {
        const DeferredCopy due = deferredCopies_.front();
        deferredCopies_.pop_front();
        copyNow(due.time, due.cut);
    }
}

Milliseconds FakeEditor::untilNextWake() const {
    Milliseconds wake = untilNextGiveUp();
    if (!deferredCopies_.empty()) {
        // A moment already past gives a negative time, raised here to 0 so that the loop does not
        // wait. With no paste under way the other value is the largest there is, and the copy's
        // wait wins.
        wake = std::min(wake, std::max(Milliseconds(0), std::chrono::duration_cast<Milliseconds>(
                                                            deferredCopies_.front().at -
                                                            std::chrono::steady_clock::now())));
    }
    return wake;
}

Milliseconds FakeEditor::untilNextGiveUp() const {
    if (pastes_.empty()) {
        return Milliseconds::max();
    }
    auto first = pastes_.front().giveUpAt;
    for (const Paste& paste : pastes_) {
        first = std::min(first, paste.giveUpAt);
    }
    return std::max(Milliseconds(0), std::chrono::duration_cast<Milliseconds>(
                                         first - std::chrono::steady_clock::now()));
}

// Typing, pasting and deleting a selection all come through here; an empty text only deletes. With
// "привет" selected, "ghbdtn" removes 12 bytes, inserts 6 at the selection's start and leaves the
// caret 6 bytes after it.
void FakeEditor::replaceSelection(const std::string& text) {
    std::size_t start = caret_;
    if (anchor_) {
        start = std::min(*anchor_, caret_);
        document_.erase(start, std::max(*anchor_, caret_) - start);
        anchor_.reset();
    }
    document_.insert(start, text);
    caret_ = start + text.size();
    saveDocument();
}

void FakeEditor::saveDocument() const {
    if (options_.documentFile.empty()) {
        return;
    }
    // Whole or not at all: a test reading the file never sees half a write.
    const std::string temporary = options_.documentFile + ".partial";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << document_;
        // Flushed and checked before the rename, so a failed write ends the program with status 3
        // and leaves the earlier document in place.
        if (!file.flush()) {
            std::fprintf(stderr, "cannot write %s\n", temporary.c_str());
            std::exit(3);
        }
    }
    if (std::rename(temporary.c_str(), options_.documentFile.c_str()) != 0) {
        std::fprintf(stderr, "cannot rename %s: %s\n", temporary.c_str(), std::strerror(errno));
        std::exit(3);
    }
}

void FakeEditor::logChord(const std::string& chord) {
    if (options_.keysLogFile.empty()) {
        return;
    }
    // Opened and closed for each chord, so a line is in the file before the chord is acted on;
    // appending keeps what the log already held.
    std::ofstream log(options_.keysLogFile, std::ios::app);
    log << chord << '\n';
}

} // namespace
} // namespace fakes

int main(int argc, char** argv) {
    fakes::FakeEditor editor(fakes::parseOptions(argc, argv));
    // Does not return: the program ends through the window manager's request to close, or through
    // an exit on a failed write.
    editor.run();
}
