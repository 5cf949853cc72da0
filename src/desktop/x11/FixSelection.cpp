#include "FixSelection.h"

#include "ClipboardGuard.h"
#include "ClipboardKeeper.h"
#include "CopiedSelection.h"
#include "CopyWait.h"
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
#include "Settings.h"
#include "TerminalClasses.h"
#include "TextContents.h"
#include "Utf8Conversion.h"
#include "WordsBeforeCaret.h"
#include "XConnection.h"

#include <xcb/xfixes.h>

#include <cstdlib>
#include <functional>

namespace sorviken::desktop::x11 {

namespace {

// What came of the copy key.
struct Copy {
    std::optional<std::string> notSent;     // why the key did not go out
    std::optional<xcb_timestamp_t> takenAt; // when the program took the clipboard
    bool notKnown = false;                  // no copy, and the program may copy still (CopyWait.h)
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
    Copy copySelection(Keyboard& keyboard, const FocusedWindow& program, const Hotkey& chord,
                       const OwnerChangeWatch& watch, bool selectionShown);
    FixResult fixBeforeCaret(Keyboard& keyboard, const FocusedWindow& program,
                             const ProgramKeys& keys, ClipboardGuard& guard,
                             const OwnerChangeWatch& firstCopy);
    FixResult paste(Keyboard& keyboard, const FocusedWindow& program, const ProgramKeys& keys,
                    ClipboardGuard& guard, RememberedFix fix);
    std::optional<FixResult> cutBeforePaste(Keyboard& keyboard, const FocusedWindow& program,
                                            const ProgramKeys& keys, const std::string& copied,
                                            ClipboardGuard& guard);
    // Why the chord could not be sent; none once it was, `times` over.
    std::optional<std::string> sendWhenKeysUp(Keyboard& keyboard, const Hotkey& chord,
                                              int times = 1);
    CopyWait::Verdict waitUntilSettled(const FocusedWindow& program, const CopyWaitTimes& times,
                                       bool selectionShown, const std::function<bool()>& stop);
    void waitUntilHandled(const FocusedWindow& program);
    // What the program has selected once it has handled the keys sent:
    // from its primary selection where that shows `expected`, else from a
    // copy, whose clipboard changes are added to `copiesSent`.
    std::optional<std::string> selectedNow(Keyboard& keyboard, const FocusedWindow& program,
                                           const ProgramKeys& keys, const std::string& expected,
                                           int& copiesSent);
    // Whether the window the fix copied from has the focus still.
    bool stillFocused(const FocusedWindow& program);

    XConnection& x_;
    FixRequest request_;
    // The focused window, as the remembered fix names it.
    std::string place_;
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
    if (isExcludedProgram(currentSettings(processEnvironment), focused->instanceName,
                          focused->className)) {
        return {FixOutcome::Excluded, excludedMessage(focused->className)};
    }
    // A second press undoes the last fix only in the window where it was
    // made; anywhere else the key is a new fix.
    place_ = std::to_string(focused->window);
    request_ = requestIn(request_, place_);
    FixResult result =
        isTerminal(focused->instanceName, focused->className, terminalClasses(processEnvironment))
            ? fixInTerminal(*focused)
            : fixByCopyAndPaste(*focused);
    // A fix that went its whole way has handed the lock to its guard.
    lock.release();
    return result;
}

FixResult SelectionFixer::fixInTerminal(const FocusedWindow& terminal) {
    // Only a selection made in the terminal: PRIMARY may be another
    // program's, left from a selection there.
    const xcb_window_t owner = x_.selectionOwner(XCB_ATOM_PRIMARY);
    if (owner == XCB_NONE || x_.programOf(owner) != x_.programOf(terminal.window)) {
        return {FixOutcome::NothingSelected, "nothing is selected in the terminal"};
    }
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
    done_ = RememberedFix{*text, replacement, place_, std::nullopt};
    return {FixOutcome::LeftOnClipboard,
            "the focused window is a terminal (" + terminal.className +
                "), where Ctrl+C would interrupt the running program: its selection was "
                "converted and left on the clipboard; paste it with " +
                terminalPasteKey(terminal.instanceName, terminal.className)};
}

std::optional<std::string> SelectionFixer::sendWhenKeysUp(Keyboard& keyboard, const Hotkey& chord,
                                                          int times) {
    const auto deadline = Clock::now() + timeouts_.keysHeld;
    for (int sent = 0; sent < times;) {
        switch (keyboard.sendChord(chord)) {
        case Keyboard::Sent::Yes:
            ++sent;
            break;
        case Keyboard::Sent::NoKey:
            return "the keyboard has no key for " + chord.text;
        case Keyboard::Sent::KeyHeld:
            if (!keyboard.waitUntilKeysReleased(deadline)) {
                return x_.broken() ? "the connection to the display was lost"
                                   : keyboard.heldKeysNames() + " is held down";
            }
            break;
        }
    }
    return std::nullopt;
}

// Waits until the program is done with the keys and events sent to it so
// far, by CopyWait.h's rule with `times`, or until `stop` turns true after
// an event; the verdict, or Waiting where `stop` ended it.
CopyWait::Verdict SelectionFixer::waitUntilSettled(const FocusedWindow& program,
                                                   const CopyWaitTimes& times, bool selectionShown,
                                                   const std::function<bool()>& stop) {
    ProgramPing ping(x_, program.window);
    CopyWait wait(times, Clock::now(), ping.supported(), selectionShown);
    while (!stop()) {
        if (x_.broken()) {
            return CopyWait::Verdict::NotKnown;
        }
        if (wait.pingOut() && ping.answered()) {
            wait.pingAnswered(ping.answeredAt());
        }
        const CopyWait::Step step = wait.next(Clock::now());
        if (step.verdict != CopyWait::Verdict::Waiting) {
            return step.verdict;
        }
        if (step.pingNow) {
            ping.send();
            wait.pingSent(Clock::now());
            continue;
        }
        x_.waitFor(step.until, [&](const xcb_generic_event_t&) {
            return stop() || (wait.pingOut() && ping.answered());
        });
    }
    return CopyWait::Verdict::Waiting;
}

// Sends the copy key and waits for the program to take the clipboard, as
// `watch` sees it (made before the key, so that no wait of another kind
// meanwhile swallows the copy), or to be done with the key without a copy.
// `selectionShown`: the program's primary selection held text before.
Copy SelectionFixer::copySelection(Keyboard& keyboard, const FocusedWindow& program,
                                   const Hotkey& chord, const OwnerChangeWatch& watch,
                                   bool selectionShown) {
    Copy copy;
    copy.notSent = sendWhenKeysUp(keyboard, chord);
    if (copy.notSent) {
        return copy;
    }
    const auto start = Clock::now();
    const CopyWait::Verdict verdict = waitUntilSettled(program, timeouts_.copy, selectionShown,
                                                       [&] { return watch.takenAt().has_value(); });
    copy.takenAt = watch.takenAt();
    copy.notKnown = !copy.takenAt && verdict == CopyWait::Verdict::NotKnown;
    copy.waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    return copy;
}

bool SelectionFixer::stillFocused(const FocusedWindow& program) {
    const auto focused = findFocusedWindow(x_);
    return focused && focused->window == program.window;
}

// Waits until the program has handled the keys sent to it so far.
void SelectionFixer::waitUntilHandled(const FocusedWindow& program) {
    waitUntilSettled(program, timeouts_.copy, false, [] { return false; });
}

std::optional<std::string>
SelectionFixer::selectedNow(Keyboard& keyboard, const FocusedWindow& program,
                            const ProgramKeys& keys, const std::string& expected, int& copiesSent) {
    CopyWaitTimes handled = timeouts_.copy;
    handled.settle = timeouts_.pasteSettle;
    waitUntilSettled(program, handled, false, [] { return false; });
    const xcb_window_t owner = x_.selectionOwner(XCB_ATOM_PRIMARY);
    if (owner != XCB_NONE && x_.programOf(owner) == x_.programOf(program.window)) {
        auto shown = reader_.readText(XCB_ATOM_PRIMARY, x_.serverTime(), timeouts_.perTarget);
        if (shown && *shown == expected) {
            return shown;
        }
    }
    // A program that shows no selection there, or not this one yet.
    const OwnerChangeWatch check(x_, clipboard_, x_.programOf(program.window));
    const Copy copy = copySelection(keyboard, program, keys.copy, check, true);
    copiesSent += check.changes();
    if (!copy.takenAt) {
        return std::nullopt;
    }
    return reader_.readText(clipboard_, *copy.takenAt, timeouts_.perTarget);
}

FixResult SelectionFixer::fixByCopyAndPaste(const FocusedWindow& program) {
    Keyboard keyboard(x_);
    if (!keyboard.canSendKeys()) {
        return {FixOutcome::Failed, "the X server lacks the XTEST extension"};
    }
    const ProgramKeys keys = programKeysFor(program.instanceName, program.className,
                                            programKeysTable(processEnvironment));
    // The keys of the shortcut that started us would otherwise join our
    // copy key (Ctrl+Shift+C is no copy), or go to the program that
    // grabbed the shortcut's key while it is down.
    if (!keyboard.waitUntilKeysReleased(Clock::now() + timeouts_.keysHeld)) {
        return {FixOutcome::Failed, keyboard.heldKeysNames() + " is still held down; nothing was "
                                                               "changed"};
    }

    SavedSelection saved = reader_.readAll(clipboard_, x_.serverTime(), timeouts_.perTarget);
    if (!saved.complete) {
        return {FixOutcome::Failed, "the program that owns the clipboard did not hand its "
                                    "contents over in time; nothing was changed"};
    }
    // What PRIMARY shows before the copy: a copy that matches it was the
    // selection (CopiedSelection.h), and a program that shows a selection
    // of its own there has something to copy (CopyWait.h).
    const xcb_window_t primaryOwner = x_.selectionOwner(XCB_ATOM_PRIMARY);
    const auto selectedBefore =
        reader_.readText(XCB_ATOM_PRIMARY, x_.serverTime(), timeouts_.perTarget);
    const bool selectionShown = primaryOwner != XCB_NONE && selectedBefore &&
                                !selectedBefore->empty() &&
                                x_.programOf(primaryOwner) == x_.programOf(program.window);
    std::string error;
    auto guard = startClipboardGuard(
        x_, saved, x_.programOf(program.window),
        GuardTimes{timeouts_.paste, timeouts_.pasteGrace, timeouts_.quiet}, error);
    if (!guard) {
        return {FixOutcome::Failed, error + "; nothing was changed"};
    }

    // Watched until the fix ends: a copy of the selection that comes late
    // must stop the words before the caret.
    const OwnerChangeWatch firstCopy(x_, clipboard_, x_.programOf(program.window));
    // A copy key that lets the selection go makes Emacs show the region it
    // ends in PRIMARY once more: with no region active, it copies the text
    // between point and mark, and shows nothing.
    std::optional<OwnerChangeWatch> selectionEnded;
    if (keys.cutBeforePaste) {
        selectionEnded.emplace(x_, XCB_ATOM_PRIMARY, x_.programOf(program.window));
    }
    const auto regionEnded = [&] { return selectionEnded && selectionEnded->changes() > 0; };
    const Copy copy = copySelection(keyboard, program, keys.copy, firstCopy, selectionShown);
    if (copy.notSent) {
        guard->leave();
        return {FixOutcome::Failed, *copy.notSent + "; nothing was changed"};
    }
    if (!copy.takenAt) {
        if (copy.notKnown) {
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
        if (triesWordsBeforeCaret(keys, false)) {
            return fixBeforeCaret(keyboard, program, keys, *guard, firstCopy);
        }
        guard->leave();
        return {FixOutcome::NothingSelected, programName(program) +
                                                 " copied nothing: nothing is selected there, or " +
                                                 keys.copy.text + " does not copy in it"};
    }

    const auto text = reader_.readText(clipboard_, *copy.takenAt, timeouts_.perTarget);
    if (keys.cutBeforePaste) {
        waitUntilSettled(program, timeouts_.copy, false, regionEnded);
    }
    const bool selected = copyIsSelection(text, selectedBefore, keys.copiesLineWithoutSelection) &&
                          (!keys.cutBeforePaste || regionEnded());
    if (text && !selected && triesWordsBeforeCaret(keys, true)) {
        // A program not known to copy its line did, by the copy's shape:
        // the words before the caret, as where a program copies nothing.
        // Its copy is here already: no later one of it is waited for.
        const OwnerChangeWatch noFirstCopy(x_, clipboard_, x_.programOf(program.window));
        return fixBeforeCaret(keyboard, program, keys, *guard, noFirstCopy);
    }
    const std::string replacement = selected ? replacementOfSelection(request_, *text) : "";
    if (selected && keys.cutBeforePaste) {
        if (auto failed = cutBeforePaste(keyboard, program, keys, *text, *guard)) {
            return *failed;
        }
    }
    if (!selected || !guard->serve(replacement)) {
        if (keys.cuts || (selected && keys.cutBeforePaste)) {
            // The copy key took the text out of the document; the program's
            // own paste puts it back, from the clipboard it still owns.
            sendWhenKeysUp(keyboard, keys.paste);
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
    return paste(keyboard, program, keys, *guard,
                 RememberedFix{*text, replacement, place_, std::nullopt});
}

// Where the paste key does not replace the selection, cuts what the copy
// proved selected (ProgramKeys::cutBeforePaste); the end of the fix where
// the cut took other text than `copied`, which is then put back.
std::optional<FixResult> SelectionFixer::cutBeforePaste(Keyboard& keyboard,
                                                        const FocusedWindow& program,
                                                        const ProgramKeys& keys,
                                                        const std::string& copied,
                                                        ClipboardGuard& guard) {
    const OwnerChangeWatch cutWatch(x_, clipboard_, x_.programOf(program.window));
    const Copy cut = copySelection(keyboard, program, *keys.cutBeforePaste, cutWatch, true);
    if (cut.notSent) {
        guard.restore();
        return FixResult{FixOutcome::Failed, *cut.notSent + "; nothing was changed"};
    }
    const auto cutText = cut.takenAt
                             ? reader_.readText(clipboard_, *cut.takenAt, timeouts_.perTarget)
                             : std::nullopt;
    if (cutText == copied) {
        return std::nullopt;
    }
    if (cut.takenAt) {
        // The program's paste puts back what it cut, from the clipboard it
        // owns still.
        sendWhenKeysUp(keyboard, keys.paste);
        waitUntilHandled(program);
    }
    guard.restore();
    return FixResult{FixOutcome::Failed,
                     cutMismatchMessage(programName(program), keys.cutBeforePaste->text)};
}

// Sends the paste key for the replacement the guard serves, and waits until
// the program has fetched it.
FixResult SelectionFixer::paste(Keyboard& keyboard, const FocusedWindow& program,
                                const ProgramKeys& keys, ClipboardGuard& guard, RememberedFix fix) {
    // The program must have seen that it lost the clipboard to the guard:
    // one that still thinks it owns it pastes its own copy (LibreOffice
    // with GTK 3 did, on a loaded machine), and fetches nothing.
    CopyWaitTimes handOver = timeouts_.copy;
    handOver.settle = timeouts_.pasteSettle;
    waitUntilSettled(program, handOver, false, [] { return false; });
    // Checked right before the key: a window that took the focus since
    // the copy, or while the program settled, would get the paste.
    if (!stillFocused(program)) {
        guard.restore();
        return {FixOutcome::Failed, focusMovedMessage(programName(program))};
    }
    if (const auto notSent = sendWhenKeysUp(keyboard, keys.paste)) {
        guard.restore();
        return {FixOutcome::Failed, *notSent + ", so the conversion was not pasted"};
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
// where it was (WordsBeforeCaret.h). Should the program's copy of a
// selection come meanwhile (`firstCopy`), later than it was waited for,
// the keys sent have changed a live selection: the fix stops there, and
// nothing is pasted.
FixResult SelectionFixer::fixBeforeCaret(Keyboard& keyboard, const FocusedWindow& program,
                                         const ProgramKeys& keys, ClipboardGuard& guard,
                                         const OwnerChangeWatch& firstCopy) {
    static const Hotkey toLineStart = *parseHotkey("Shift+Home").hotkey;
    static const Hotkey extendRight = *parseHotkey("Shift+Right").hotkey;
    static const Hotkey right = *parseHotkey("Right").hotkey;
    const auto sendCaretKeys = [&](const CaretKeys& caret) {
        return !sendWhenKeysUp(keyboard, extendRight, caret.extendRight) &&
               (!caret.right || !sendWhenKeysUp(keyboard, right));
    };
    const auto stopForLateCopy = [&] {
        guard.restore();
        return FixResult{FixOutcome::Failed, lateCopyMessage(programName(program))};
    };
    if (!stillFocused(program)) {
        guard.restore();
        return {FixOutcome::Failed, focusMovedMessage(programName(program))};
    }
    if (const auto notSent = sendWhenKeysUp(keyboard, toLineStart)) {
        guard.restore();
        return {FixOutcome::Failed, *notSent + "; nothing was changed"};
    }
    // A copy before the second copy key, or one with an older time than
    // that key's, is the first one, late. A program that takes the
    // selection at "now" gives no time of its key, which then cannot tell;
    // X times wrap around.
    const OwnerChangeWatch secondCopy(x_, clipboard_, x_.programOf(program.window));
    const xcb_timestamp_t secondKeyTime = x_.serverTime();
    int copiesSent = 0;
    const auto firstCopyCameLate = [&] {
        const auto taken = secondCopy.firstTakenAt();
        return firstCopy.changes() > copiesSent ||
               (taken && *taken != XCB_CURRENT_TIME && std::int32_t(*taken - secondKeyTime) < 0);
    };
    if (firstCopyCameLate()) {
        return stopForLateCopy();
    }
    const Copy copy = copySelection(keyboard, program, keys.copy, secondCopy, false);
    copiesSent = secondCopy.changes();
    if (firstCopyCameLate()) {
        return stopForLateCopy();
    }
    if (!copy.takenAt && !copy.notKnown) {
        // Either the caret is at the line's start, where Shift+Home selects
        // nothing, or the field does not let its text be copied (a password
        // field), Shift+Home's selection in place. Shift+Right tells them
        // apart: at the line's start it selects the next character, which
        // an ordinary field copies, and Left takes it back; a refusing
        // field copies nothing again, and Right collapses its selection
        // where the caret was.
        static const Hotkey left = *parseHotkey("Left").hotkey;
        const OwnerChangeWatch probeCopy(x_, clipboard_, x_.programOf(program.window));
        const bool probeSent = !sendWhenKeysUp(keyboard, extendRight);
        const Copy probe = copySelection(keyboard, program, keys.copy, probeCopy, false);
        copiesSent += probeCopy.changes();
        if (firstCopyCameLate()) {
            return stopForLateCopy();
        }
        if (probe.takenAt) {
            sendWhenKeysUp(keyboard, left);
            guard.restore();
            return {FixOutcome::NothingSelected,
                    std::string("nothing is selected, and ") + kNoWordsBeforeCaret};
        }
        if (probeSent) {
            sendWhenKeysUp(keyboard, right);
        }
        guard.restore();
        return {FixOutcome::NothingSelected, uncopiedFieldMessage(programName(program))};
    }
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
    const std::string& original = plan.replace->original;
    const auto notSelected = [&] {
        sendCaretKeys(caretBackOver(original));
        guard.restore();
        return FixResult{FixOutcome::Failed, kWordsNotSelectedMessage};
    };
    if (!sendCaretKeys(plan.keys)) {
        return notSelected();
    }
    // The paste replaces whatever the keys selected: a program that steps
    // over other units than the fix counted, or that let the selection
    // go, would have other text replaced.
    const auto selected = selectedNow(keyboard, program, keys, original, copiesSent);
    if (firstCopyCameLate()) {
        return stopForLateCopy();
    }
    if (selected != original) {
        sendCaretKeys(selected ? caretBackOver(*selected) : CaretKeys{0, true});
        guard.restore();
        return {FixOutcome::Failed, wrongWalkMessage(programName(program))};
    }
    if (!guard.serve(plan.replace->replacement)) {
        return notSelected();
    }
    if (firstCopyCameLate()) {
        return stopForLateCopy();
    }
    return paste(keyboard, program, keys, guard,
                 RememberedFix{plan.replace->original, plan.replace->replacement, place_,
                               line->substr(0, line->size() - plan.replace->original.size())});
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
