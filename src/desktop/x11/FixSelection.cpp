#include "FixSelection.h"

#include "ClipboardGuard.h"
#include "ClipboardKeeper.h"
#include "CopiedSelection.h"
#include "FixConversion.h"
#include "FixEnd.h"
#include "FixLock.h"
#include "FocusedWindow.h"
#include "Keyboard.h"
#include "Messages.h"
#include "OwnerChangeWatch.h"
#include "ProgramKeys.h"
#include "ProgramPing.h"
#include "SelectionOwner.h"
#include "SelectionReader.h"
#include "TerminalClasses.h"
#include "TextContents.h"
#include "Utf8Conversion.h"
#include "WordsBeforeCaret.h"
#include "XConnection.h"

#include <xcb/xfixes.h>

#include <cstdlib>

namespace sorviken::desktop::x11 {

namespace {

// What came of the copy key.
struct Copy {
    bool sent = false;                      // false: a modifier was held
    std::optional<xcb_timestamp_t> takenAt; // when the program took the clipboard
    bool busy = false; // no copy, and the program may still be handling the key
    std::chrono::milliseconds waited{0};
};

class SelectionFixer {
public:
    SelectionFixer(XConnection& x, const FixRequest& request, const FixTimeouts& timeouts)
        : x_(x), request_(request), timeouts_(timeouts), reader_(x),
          clipboard_(x.atom("CLIPBOARD")), clipboardOwner_(x, clipboard_),
          primaryOwner_(x, XCB_ATOM_PRIMARY) {}

    FixResult run();
    std::vector<SelectionOwner*> ownersToKeep() { return {&clipboardOwner_, &primaryOwner_}; }
    // What the fix replaced, and with what, once it has.
    const std::optional<RememberedFix>& done() const { return done_; }

private:
    FixResult fixInTerminal(const FocusedWindow& terminal);
    FixResult fixByCopyAndPaste(const FocusedWindow& program);
    Copy copySelection(Keyboard& keyboard, const FocusedWindow& program, const Hotkey& chord);
    FixResult fixBeforeCaret(Keyboard& keyboard, const FocusedWindow& program,
                             const ProgramKeys& keys, ClipboardGuard& guard);
    FixResult paste(Keyboard& keyboard, const FocusedWindow& program, const ProgramKeys& keys,
                    ClipboardGuard& guard, RememberedFix fix);
    bool sendWhenModifiersUp(Keyboard& keyboard, const Hotkey& chord, int times = 1);
    void waitUntilHandled(const FocusedWindow& program);

    XConnection& x_;
    const FixRequest& request_;
    FixTimeouts timeouts_;
    SelectionReader reader_;
    xcb_atom_t clipboard_;
    SelectionOwner clipboardOwner_;
    SelectionOwner primaryOwner_;
    std::optional<RememberedFix> done_;
};

std::string programName(const FocusedWindow& program) {
    return focusedProgramName(program.className);
}

FixResult SelectionFixer::run() {
    const auto* xfixes = xcb_get_extension_data(x_.get(), &xcb_xfixes_id);
    if (xfixes == nullptr || !xfixes->present) {
        return {FixOutcome::Failed, "the X server lacks the XFIXES extension"};
    }
    takeReply(xcb_xfixes_query_version_reply(x_.get(), xcb_xfixes_query_version(x_.get(), 5, 0),
                                             nullptr));
    FixLock lock(x_);
    if (!lock.take(Clock::now() + timeouts_.otherFix)) {
        return {FixOutcome::Failed, "another fix of the selection is still running on this "
                                    "display; nothing was changed"};
    }
    const auto focused = findFocusedWindow(x_);
    if (!focused) {
        return {FixOutcome::Failed, "no window has the keyboard focus"};
    }
    FixResult result =
        isTerminal(focused->instanceName, focused->className, terminalClasses(processEnvironment))
            ? fixInTerminal(*focused)
            : fixByCopyAndPaste(*focused);
    // A fix that went its whole way has handed the lock to its guard.
    lock.release();
    return result;
}

FixResult SelectionFixer::fixInTerminal(const FocusedWindow& terminal) {
    const auto text = reader_.readText(XCB_ATOM_PRIMARY, x_.serverTime(), timeouts_.perTarget);
    if (!text || text->empty()) {
        return {FixOutcome::NothingSelected, "nothing is selected in the terminal"};
    }
    const std::string replacement = replacementOfSelection(request_, *text);
    const SelectionContents converted = textContents(x_, replacement);
    const xcb_timestamp_t now = x_.serverTime();
    if (!clipboardOwner_.own(converted, now)) {
        return {FixOutcome::Failed, "the clipboard could not be taken"};
    }
    // Both, since terminals paste PRIMARY with one key and the clipboard
    // with another.
    primaryOwner_.own(converted, now);
    done_ = RememberedFix{*text, replacement};
    return {FixOutcome::LeftOnClipboard,
            "the focused window is a terminal (" + terminal.className +
                "), where Ctrl+C would interrupt the running program: its selection was "
                "converted and left on the clipboard; paste it with " +
                terminalPasteKey(terminal.instanceName, terminal.className)};
}

bool SelectionFixer::sendWhenModifiersUp(Keyboard& keyboard, const Hotkey& chord, int times) {
    const auto deadline = Clock::now() + timeouts_.keysHeld;
    for (int sent = 0; sent < times;) {
        if (keyboard.sendChord(chord)) {
            ++sent;
        } else if (!keyboard.waitUntilModifiersReleased(deadline)) {
            return false;
        }
    }
    return true;
}

// Sends the copy key and waits for the program to take the clipboard.
Copy SelectionFixer::copySelection(Keyboard& keyboard, const FocusedWindow& program,
                                   const Hotkey& chord) {
    // Both watch from before the key, as handlers, so that no wait of
    // another kind meanwhile swallows the copy or the ping's answer.
    OwnerChangeWatch watch(x_, clipboard_, x_.programOf(program.window));
    ProgramPing ping(x_, program.window);
    Copy copy;
    copy.sent = sendWhenModifiersUp(keyboard, chord);
    if (!copy.sent) {
        return copy;
    }
    ping.send();
    const auto start = Clock::now();
    const auto usual = start + timeouts_.copy;
    const auto busyLimit = start + std::max(timeouts_.copy, timeouts_.copyWhileBusy);
    while (!watch.takenAt() && !x_.broken()) {
        // A program that has answered the ping is done with the key; one
        // that has not may still be copying.
        const auto until = !ping.supported() ? usual
                           : ping.answered()
                               ? std::max(usual, ping.answeredAt() + timeouts_.copySettle)
                               : busyLimit;
        if (Clock::now() >= until) {
            break;
        }
        const bool answeredBefore = ping.answered();
        x_.waitFor(until, [&](const xcb_generic_event_t&) {
            return watch.takenAt().has_value() || ping.answered() != answeredBefore;
        });
    }
    copy.takenAt = watch.takenAt();
    copy.busy = !copy.takenAt && (!ping.supported() || !ping.answered());
    copy.waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    return copy;
}

// Waits until the program has handled the keys sent to it so far, where it
// answers pings; a moment otherwise.
void SelectionFixer::waitUntilHandled(const FocusedWindow& program) {
    ProgramPing ping(x_, program.window);
    ping.send();
    x_.waitFor(Clock::now() + (ping.supported() ? timeouts_.copyWhileBusy : timeouts_.copy),
               [&](const xcb_generic_event_t&) { return ping.answered(); });
}

FixResult SelectionFixer::fixByCopyAndPaste(const FocusedWindow& program) {
    Keyboard keyboard(x_);
    if (!keyboard.canSendKeys()) {
        return {FixOutcome::Failed, "the X server lacks the XTEST extension"};
    }
    const ProgramKeys keys = programKeysFor(program.instanceName, program.className,
                                            programKeysTable(processEnvironment));
    // The keys of the shortcut that started us would otherwise join our
    // copy key: Ctrl+Shift+C is no copy.
    if (!keyboard.waitUntilModifiersReleased(Clock::now() + timeouts_.keysHeld)) {
        return {FixOutcome::Failed, Keyboard::modifierNames(keyboard.heldModifiers()) +
                                        " is still held down; nothing was changed"};
    }

    SavedSelection saved = reader_.readAll(clipboard_, x_.serverTime(), timeouts_.perTarget);
    if (!saved.complete) {
        return {FixOutcome::Failed, "the program that owns the clipboard did not hand its "
                                    "contents over in time; nothing was changed"};
    }
    // What PRIMARY shows before the copy: a copy that matches it was the
    // selection (CopiedSelection.h).
    const auto selectedBefore =
        reader_.readText(XCB_ATOM_PRIMARY, x_.serverTime(), timeouts_.perTarget);
    std::string error;
    auto guard = startClipboardGuard(
        x_, saved, x_.programOf(program.window),
        GuardTimes{timeouts_.paste, timeouts_.pasteGrace, timeouts_.quiet}, error);
    if (!guard) {
        return {FixOutcome::Failed, error + "; nothing was changed"};
    }

    const Copy copy = copySelection(keyboard, program, keys.copy);
    if (!copy.sent) {
        guard->leave();
        return {FixOutcome::Failed, Keyboard::modifierNames(keyboard.heldModifiers()) +
                                        " is held down; nothing was changed"};
    }
    if (!copy.takenAt) {
        if (copy.busy) {
            // Taking the clipboard back now refuses the program's late copy,
            // which comes with the older time of the key.
            guard->restore();
            return {FixOutcome::NothingSelected,
                    programName(program) + " copied nothing within " + secondsText(copy.waited) +
                        ": nothing was changed, and a late copy will not replace the clipboard"};
        }
        // Nothing selected: the words just before the caret, where the
        // program selects with the keys of every text field (a program
        // whose copy key cuts is left alone).
        if (triesWordsBeforeCaret(request_, keys, false)) {
            return fixBeforeCaret(keyboard, program, keys, *guard);
        }
        guard->leave();
        return {FixOutcome::NothingSelected, programName(program) +
                                                 " copied nothing: nothing is selected there, or " +
                                                 keys.copy.text + " does not copy in it"};
    }

    const auto text = reader_.readText(clipboard_, *copy.takenAt, timeouts_.perTarget);
    const bool selected = copyIsSelection(text, selectedBefore, keys.copiesLineWithoutSelection);
    if (text && !selected && triesWordsBeforeCaret(request_, keys, true)) {
        // A program not known to copy its line did, by the copy's shape:
        // the words before the caret, as where a program copies nothing.
        return fixBeforeCaret(keyboard, program, keys, *guard);
    }
    const std::string replacement = selected ? replacementOfSelection(request_, *text) : "";
    if (!selected || !guard->serve(replacement)) {
        if (keys.cuts) {
            // The copy key took the text out of the document; the program's
            // own paste puts it back, from the clipboard it still owns.
            sendWhenModifiersUp(keyboard, keys.paste);
            waitUntilHandled(program);
        }
        guard->restore();
        if (!text) {
            return {FixOutcome::Failed, "the copied text could not be read; nothing was changed"};
        }
        if (!selected) {
            return {FixOutcome::NothingSelected, "nothing is selected"};
        }
        return {FixOutcome::Failed, "the clipboard could not be taken; nothing was changed"};
    }
    return paste(keyboard, program, keys, *guard, RememberedFix{*text, replacement});
}

// Sends the paste key for the replacement the guard serves, and waits until
// the program has fetched it.
FixResult SelectionFixer::paste(Keyboard& keyboard, const FocusedWindow& program,
                                const ProgramKeys& keys, ClipboardGuard& guard, RememberedFix fix) {
    if (!sendWhenModifiersUp(keyboard, keys.paste)) {
        guard.restore();
        return {FixOutcome::Failed, Keyboard::modifierNames(keyboard.heldModifiers()) +
                                        " is held down, so the conversion was not pasted"};
    }
    const PasteFetch fetch =
        guard.waitForPaste([&] { say(pasteLateMessage(program.className, timeouts_)); });
    if (fetch == PasteFetch::NotFetched) {
        return {FixOutcome::Failed,
                programName(program) + " took no paste; the clipboard is as it was before"};
    }
    done_ = std::move(fix);
    return {FixOutcome::Replaced, {}};
}

// With nothing selected: the line up to the caret selected (Shift+Home)
// and copied, and the mistyped words at its end replaced, the caret left
// where it was (WordsBeforeCaret.h).
FixResult SelectionFixer::fixBeforeCaret(Keyboard& keyboard, const FocusedWindow& program,
                                         const ProgramKeys& keys, ClipboardGuard& guard) {
    static const Hotkey toLineStart = *parseHotkey("Shift+Home").hotkey;
    static const Hotkey extendRight = *parseHotkey("Shift+Right").hotkey;
    static const Hotkey right = *parseHotkey("Right").hotkey;
    const auto sendCaretKeys = [&](const CaretKeys& caret) {
        return sendWhenModifiersUp(keyboard, extendRight, caret.extendRight) &&
               (!caret.right || sendWhenModifiersUp(keyboard, right));
    };
    if (!sendWhenModifiersUp(keyboard, toLineStart)) {
        guard.leave();
        return {FixOutcome::Failed, Keyboard::modifierNames(keyboard.heldModifiers()) +
                                        " is held down; nothing was changed"};
    }
    const Copy copy = copySelection(keyboard, program, keys.copy);
    const auto line =
        copy.takenAt
            ? std::optional(reader_.readText(clipboard_, *copy.takenAt, timeouts_.perTarget)
                                .value_or(std::string()))
            : std::nullopt;
    const WordsBeforeCaretPlan plan = planWordsBeforeCaret(request_, line);
    if (!plan.replace) {
        sendCaretKeys(plan.keys);
        guard.restore();
        return {FixOutcome::NothingSelected, "nothing is selected, and " + plan.whyNothing};
    }
    if (!sendCaretKeys(plan.keys) || !guard.serve(plan.replace->replacement)) {
        sendCaretKeys(caretBackOver(plan.replace->original));
        guard.restore();
        return {FixOutcome::Failed, "the words before the caret could not be selected; nothing "
                                    "was changed"};
    }
    return paste(keyboard, program, keys, guard,
                 RememberedFix{plan.replace->original, plan.replace->replacement});
}

} // namespace

int fixSelection(const FixRequest& request, const FixTimeouts& timeouts) {
    XConnection x;
    if (!x.connected()) {
        const char* display = std::getenv("DISPLAY");
        say(display != nullptr && *display != '\0'
                ? std::string("fixing the selection needs an X11 session, and the display ") +
                      display + " cannot be reached"
                : "fixing the selection needs an X11 session, and DISPLAY is not set");
        return 1;
    }
    SelectionFixer fixer(x, request, timeouts);
    const FixResult result = fixer.run();
    return endFix(request, result, fixer.done(), [&] {
        return keepSelectionsAlive(x, fixer.ownersToKeep()) == KeptBy::DetachedChild;
    });
}

} // namespace sorviken::desktop::x11
