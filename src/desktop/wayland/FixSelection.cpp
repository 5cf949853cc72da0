#include "FixSelection.h"

#include "FixConversion.h"
#include "FixEnd.h"

#include "ClipboardGuard.h"
#include "ClipboardKeeper.h"
#include "ClipboardSource.h"
#include "CopiedSelection.h"
#include "CopyWait.h"
#include "FixLock.h"
#include "FocusedToplevel.h"
#include "KWinDesktopEntry.h"
#include "Messages.h"
#include "OfferReader.h"
#include "ProgramKeys.h"
#include "SelectionDevice.h"
#include "Settings.h"
#include "TerminalClasses.h"
#include "Utf8Conversion.h"
#include "VirtualKeyboard.h"
#include "WaylandConnection.h"
#include "WordsBeforeCaret.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string_view>

namespace sorviken::desktop::wayland {

namespace {

// The most offers one copy is taken to bring: the program's and those of
// clipboard managers that offer it again at once.
constexpr std::uint64_t kOffersOfOneCopy = 4;

std::string programName(const FocusedToplevel& program) {
    return focusedProgramName(program.appId);
}

// Whether a selection's text is all characters that toolkits show in
// place of hidden ones (GTK's ●, and • and *): what a password field puts
// in the primary selection, if anything.
bool showsHiddenText(const std::string& text) {
    static const std::string_view hidden[] = {"\u25CF", "\u2022", "*"};
    std::string_view rest = text;
    while (!rest.empty()) {
        const auto* match = std::ranges::find_if(
            hidden, [&](std::string_view mark) { return rest.starts_with(mark); });
        if (match == std::end(hidden)) {
            return false;
        }
        rest.remove_prefix(match->size());
    }
    return !text.empty();
}

std::string passwordFieldMessage(const std::string& program, bool selectionCollapsed) {
    return "the field focused in " + program +
           " does not let its text be copied (a password field), and the fix leaves such a "
           "field alone" +
           (selectionCollapsed ? ": the selection its keys made was collapsed where the caret "
                                 "was, and nothing was changed"
                               : "; nothing was changed");
}

class SelectionFixer {
public:
    SelectionFixer(WaylandConnection& connection, const FixRequest& request,
                   const FixTimeouts& timeouts)
        : connection_(connection), request_(request), timeouts_(timeouts) {}

    FixResult run();
    std::vector<const ClipboardSource*> sourcesToKeep() const;
    // What the fix replaced, and with what, once it has.
    const std::optional<RememberedFix>& done() const { return done_; }

private:
    FixResult fixInTerminal(SelectionDevice& device, const FocusedToplevel& terminal);
    FixResult fixByCopyAndPaste(SelectionDevice& device, const FocusedToplevel& program);
    struct Copy {
        bool copied = false;
        std::chrono::milliseconds waited{0};
        // The clipboard's offers the copy brought: the program's, and a
        // clipboard manager's of the same at once.
        std::uint64_t offers = 0;
    };
    Copy copySelection(VirtualKeyboard& keyboard, SelectionDevice& device, const Hotkey& chord,
                       bool selectionShown);
    FixResult fixBeforeCaret(VirtualKeyboard& keyboard, SelectionDevice& device,
                             const FocusedToplevel& program, const ProgramKeys& keys,
                             ClipboardGuard& guard);
    FixResult paste(VirtualKeyboard& keyboard, SelectionDevice& device,
                    const FocusedToplevel& program, const ProgramKeys& keys, ClipboardGuard& guard,
                    RememberedFix fix);
    // What the program has selected once it has handled the keys sent:
    // from its primary selection where that comes to show `expected`, else
    // from a copy, whose offers are added to `copyOffers`.
    std::optional<std::string> selectedNow(VirtualKeyboard& keyboard, SelectionDevice& device,
                                           const ProgramKeys& keys, const std::string& expected,
                                           std::uint64_t& copyOffers);
    // Where the paste key does not replace the selection, cuts what the
    // copy proved selected (ProgramKeys::cutBeforePaste); the end of the
    // fix where the cut took other text than `copied`.
    std::optional<FixResult> cutBeforePaste(VirtualKeyboard& keyboard, SelectionDevice& device,
                                            const FocusedToplevel& program, const ProgramKeys& keys,
                                            const std::string& copied, ClipboardGuard& guard);
    // Where a clipboard manager serves the conversion, out of sight: once
    // the program has had ample time to paste, the text before the caret
    // is selected, copied and compared, and the selection collapsed again.
    FixResult checkUnseenPaste(VirtualKeyboard& keyboard, SelectionDevice& device,
                               const FocusedToplevel& program, const ProgramKeys& keys,
                               ClipboardGuard& guard, RememberedFix fix);
    void sendCaretKeys(VirtualKeyboard& keyboard, const CaretKeys& keys);
    // Whether the window the fix copied from has the focus still, as far
    // as the compositor's list of windows tells: the same app id and title.
    bool stillFocused(const FocusedToplevel& program);

    WaylandConnection& connection_;
    FixRequest request_;
    // The focused window, as the remembered fix names it.
    std::string place_;
    FixTimeouts timeouts_;
    FixLock lock_;
    // A terminal's conversion, left on the clipboard and as the primary
    // selection.
    std::unique_ptr<ClipboardSource> clipboard_;
    std::unique_ptr<ClipboardSource> primary_;
    std::optional<RememberedFix> done_;
    // The paste key went out, and the program took no paste.
    bool pasteNotTaken_ = false;
    // How long the program took to answer the last copy key that copied.
    std::chrono::milliseconds copyAnswer_{0};
    // How long a program takes to show what keys just sent did, as far as
    // it can be told without pings: three times its copy's answer, and at
    // least the settle time.
    std::chrono::milliseconds afterKeysHandled() const {
        return std::max(timeouts_.copy.settle, copyAnswer_ * 3);
    }
};

FixResult SelectionFixer::run() {
    if (!lock_.take(Clock::now() + timeouts_.otherFix)) {
        return {FixOutcome::Failed, lock_.error() + "; nothing was changed"};
    }
    const auto focused = findFocusedToplevel(connection_);
    if (!focused) {
        return {FixOutcome::Failed, "no window has the keyboard focus"};
    }
    if (isExcludedProgram(currentSettings(processEnvironment), focused->appId, focused->appId)) {
        return {FixOutcome::Excluded, excludedMessage(focused->appId)};
    }
    // A second press undoes the last fix only in the window where it was
    // made; anywhere else the key is a new fix.
    place_ = focused->appId;
    request_ = requestIn(request_, place_);
    SelectionDevice device(connection_);
    FixResult result =
        isTerminal(focused->appId, focused->appId, terminalClasses(processEnvironment))
            ? fixInTerminal(device, *focused)
            : fixByCopyAndPaste(device, *focused);
    // A guard, if one started, shares the lock until the clipboard is back.
    lock_.release();
    return result;
}

std::vector<const ClipboardSource*> SelectionFixer::sourcesToKeep() const {
    std::vector<const ClipboardSource*> sources;
    for (const auto* source : {clipboard_.get(), primary_.get()}) {
        if (source != nullptr) {
            sources.push_back(source);
        }
    }
    return sources;
}

FixResult SelectionFixer::fixInTerminal(SelectionDevice& device, const FocusedToplevel& terminal) {
    if (!device.hasPrimary()) {
        return {FixOutcome::Failed,
                "the focused window is a terminal (" + terminal.appId +
                    "), where Ctrl+C would interrupt the running program, and the compositor "
                    "does not show its selection (primary selection through data control, "
                    "zwlr_data_control_manager_v1 version 2); nothing was changed"};
    }
    const auto text = readText(connection_, device.primary(), timeouts_.perTarget);
    if (!text || text->empty()) {
        return {FixOutcome::NothingSelected, "nothing is selected in the terminal"};
    }
    const std::string replacement = replacementOfSelection(request_, *text);
    const ClipboardContents converted = textContents(replacement);
    clipboard_ = std::make_unique<ClipboardSource>(connection_, converted);
    device.setClipboard(clipboard_->get());
    // Both, since terminals paste the primary selection with one key and
    // the clipboard with another.
    primary_ = std::make_unique<ClipboardSource>(connection_, converted);
    device.setPrimary(primary_->get());
    if (!connection_.roundtrip() || clipboard_->cancelled()) {
        return {FixOutcome::Failed, "the clipboard could not be taken"};
    }
    done_ = RememberedFix{*text, replacement, place_, std::nullopt};
    return {FixOutcome::LeftOnClipboard,
            "the focused window is a terminal (" + terminal.appId +
                "), where Ctrl+C would interrupt the running program: its selection was "
                "converted and left on the clipboard; paste it with " +
                terminalPasteKey(terminal.appId, terminal.appId)};
}

// Sends the copy key and waits for the clipboard to change hands, as long
// as CopyWait.h says for a program that answers no ping (`selectionShown`:
// the primary selection held text before). Data control does not say who
// set the clipboard; the focused program, which has just been sent the
// copy key, is taken to have.
SelectionFixer::Copy SelectionFixer::copySelection(VirtualKeyboard& keyboard,
                                                   SelectionDevice& device, const Hotkey& chord,
                                                   bool selectionShown) {
    const auto before = device.clipboardOffers();
    keyboard.sendChord(chord);
    const auto start = Clock::now();
    const CopyWait wait(timeouts_.copy, start, false, selectionShown);
    Copy copy;
    for (;;) {
        const CopyWait::Step step = wait.next(Clock::now());
        if (step.verdict != CopyWait::Verdict::Waiting || connection_.broken()) {
            break;
        }
        if (connection_.waitFor(step.until, [&] { return device.clipboardOffers() != before; })) {
            copy.copied = true;
            break;
        }
    }
    copy.waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    if (copy.copied) {
        copyAnswer_ = copy.waited;
        // A clipboard manager that offers each new clipboard again as its
        // own does so at once: its offer is part of this copy, not a
        // second one come late.
        for (auto offers = device.clipboardOffers();
             connection_.waitFor(Clock::now() + timeouts_.quiet,
                                 [&] { return device.clipboardOffers() != offers; }) &&
             device.clipboardOffers() - before < kOffersOfOneCopy;
             offers = device.clipboardOffers()) {
        }
        copy.offers = device.clipboardOffers() - before;
    }
    return copy;
}

FixResult SelectionFixer::fixByCopyAndPaste(SelectionDevice& device,
                                            const FocusedToplevel& program) {
    VirtualKeyboard keyboard(connection_);
    if (!keyboard.error().empty()) {
        return {FixOutcome::Failed, keyboard.error() + "; nothing was changed"};
    }
    const ProgramKeys keys =
        programKeysFor(program.appId, program.appId, programKeysTable(processEnvironment));
    for (const Hotkey* chord :
         {&keys.copy, &keys.paste, keys.cutBeforePaste ? &*keys.cutBeforePaste : &keys.paste}) {
        if (!keyboard.canSend(*chord)) {
            return {FixOutcome::Failed,
                    "the keyboard has no key for " + chord->text + "; nothing was changed"};
        }
    }

    SavedSelection saved = readAll(connection_, device.clipboard(), timeouts_.perTarget);
    // A clipboard manager offering the clipboard again as its own while it
    // was read: the new offer holds the same.
    for (int again = 0; saved.replaced && again < 3; ++again) {
        saved = readAll(connection_, device.clipboard(), timeouts_.perTarget);
    }
    if (!saved.complete) {
        return {FixOutcome::Failed, "the program that owns the clipboard did not hand its "
                                    "contents over in time; nothing was changed"};
    }
    // What the primary selection shows before the copy: a copy that matches
    // it was the selection (CopiedSelection.h).
    const auto selectedBefore = readText(connection_, device.primary(), timeouts_.perTarget);
    std::string error;
    auto guard = startClipboardGuard(
        connection_, saved, lock_,
        GuardTimes{timeouts_.paste, timeouts_.pasteGrace, timeouts_.quiet, timeouts_.copy.usual},
        error);
    if (!guard) {
        return {FixOutcome::Failed, error + "; nothing was changed"};
    }

    const bool selectionShown = selectedBefore && !selectedBefore->empty();
    const std::uint64_t primaryBeforeCopy = device.primaryOffers();
    const Copy copy = copySelection(keyboard, device, keys.copy, selectionShown);
    if (!copy.copied && selectedBefore && showsHiddenText(*selectedBefore)) {
        // A selection shown only as the characters that stand for hidden
        // ones, and no copy of it: a password field, left alone.
        guard->undoLateCopy();
        return {FixOutcome::NothingSelected, passwordFieldMessage(programName(program), false)};
    }
    if (!copy.copied) {
        // Nothing selected: the words just before the caret, where the
        // program selects with the keys of every text field.
        if (triesWordsBeforeCaret(keys, false)) {
            return fixBeforeCaret(keyboard, device, program, keys, *guard);
        }
        // No ping tells a busy program from one with nothing selected: the
        // guard undoes a copy that comes late.
        guard->undoLateCopy();
        return {FixOutcome::NothingSelected,
                programName(program) + " copied nothing within " + secondsText(copy.waited) +
                    ": nothing is selected there, or " + keys.copy.text +
                    " does not copy in it; nothing was changed"};
    }

    const auto text = readClipboardText(connection_, device, timeouts_.perTarget);
    if (keys.cutBeforePaste) {
        // A copy key that lets the selection go makes Emacs show the region
        // it ends in the primary selection once more, a moment after the
        // copy; with no region active it shows nothing.
        connection_.waitFor(Clock::now() + afterKeysHandled(),
                            [&] { return device.primaryOffers() != primaryBeforeCopy; });
    }
    const bool selected = copyIsSelection(text, selectedBefore, keys.copiesLineWithoutSelection) &&
                          (!keys.cutBeforePaste || device.primaryOffers() != primaryBeforeCopy);
    if (text && !selected && triesWordsBeforeCaret(keys, true)) {
        // A program not known to copy its line did, by the copy's shape.
        return fixBeforeCaret(keyboard, device, program, keys, *guard);
    }
    const std::string replacement = selected ? replacementOfSelection(request_, *text) : "";
    if (selected && keys.cutBeforePaste) {
        if (auto failed = cutBeforePaste(keyboard, device, program, keys, *text, *guard)) {
            return *failed;
        }
    }
    if (!selected || !guard->serve(replacement)) {
        if (keys.cuts || (selected && keys.cutBeforePaste)) {
            // The copy key took the text out of the document; the program's
            // own paste puts it back, from the clipboard it still holds.
            keyboard.sendChord(keys.paste);
            connection_.roundtrip();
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
    return paste(keyboard, device, program, keys, *guard,
                 RememberedFix{*text, replacement, place_, std::nullopt});
}

std::optional<std::string> SelectionFixer::selectedNow(VirtualKeyboard& keyboard,
                                                       SelectionDevice& device,
                                                       const ProgramKeys& keys,
                                                       const std::string& expected,
                                                       std::uint64_t& copyOffers) {
    // Toolkits show a selection in the primary selection a moment after
    // the keys that made it.
    const auto deadline = Clock::now() + afterKeysHandled();
    for (;;) {
        const std::uint64_t offers = device.primaryOffers();
        if (readText(connection_, device.primary(), timeouts_.perTarget) == expected) {
            return expected;
        }
        if (!connection_.waitFor(deadline, [&] { return device.primaryOffers() != offers; })) {
            break;
        }
    }
    // A program that shows no selection there, or not this one.
    const Copy copy = copySelection(keyboard, device, keys.copy, true);
    copyOffers += copy.offers;
    if (!copy.copied) {
        return std::nullopt;
    }
    return readClipboardText(connection_, device, timeouts_.perTarget);
}

std::optional<FixResult>
SelectionFixer::cutBeforePaste(VirtualKeyboard& keyboard, SelectionDevice& device,
                               const FocusedToplevel& program, const ProgramKeys& keys,
                               const std::string& copied, ClipboardGuard& guard) {
    const Copy cut = copySelection(keyboard, device, *keys.cutBeforePaste, true);
    const auto cutText =
        cut.copied ? readClipboardText(connection_, device, timeouts_.perTarget) : std::nullopt;
    if (cutText == copied) {
        return std::nullopt;
    }
    if (cut.copied) {
        // The program's paste puts back what it cut, from the clipboard it
        // holds still.
        keyboard.sendChord(keys.paste);
        connection_.roundtrip();
    }
    guard.restore();
    return FixResult{FixOutcome::Failed,
                     cutMismatchMessage(programName(program), keys.cutBeforePaste->text)};
}

// Sends the paste key for the replacement the guard serves, and waits until
// the program has fetched it.
FixResult SelectionFixer::paste(VirtualKeyboard& keyboard, SelectionDevice& device,
                                const FocusedToplevel& program, const ProgramKeys& keys,
                                ClipboardGuard& guard, RememberedFix fix) {
    // A window that took the focus since the copy would get the paste.
    if (!stillFocused(program)) {
        guard.restore();
        return {FixOutcome::Failed, focusMovedMessage(programName(program))};
    }
    keyboard.sendChord(keys.paste);
    const PasteFetch fetch =
        guard.waitForPaste([&] { say(pasteLateMessage(program.appId, timeouts_)); });
    if (fetch == PasteFetch::NotFetched) {
        pasteNotTaken_ = true;
        return {FixOutcome::Failed,
                programName(program) + " took no paste; the clipboard is as it was before"};
    }
    if (fetch == PasteFetch::Unseen) {
        return checkUnseenPaste(keyboard, device, program, keys, guard, std::move(fix));
    }
    done_ = std::move(fix);
    return {FixOutcome::Replaced, {}};
}

FixResult SelectionFixer::checkUnseenPaste(VirtualKeyboard& keyboard, SelectionDevice& device,
                                           const FocusedToplevel& program, const ProgramKeys& keys,
                                           ClipboardGuard& guard, RememberedFix fix) {
    static const Hotkey extendLeft = *parseHotkey("Shift+Left").hotkey;
    static const Hotkey right = *parseHotkey("Right").hotkey;
    const std::string& pasted = fix.converted;
    const std::string manager =
        "a clipboard manager took the conversion over and served it in the fix's stead, so the "
        "paste could not be seen";
    // Ten times what the copy took, and at least a second: the paste key
    // is handled as the copy key was, on the same machine, just now.
    const auto ample = std::clamp(copyAnswer_ * 10, std::chrono::milliseconds(1000),
                                  std::max(timeouts_.paste, std::chrono::milliseconds(1000)));
    connection_.waitFor(Clock::now() + ample, [] { return false; });
    const std::size_t length = characterCount(pasted);
    if (pasted.empty() || pasted.find('\r') != std::string::npos ||
        !countsOneKeyPerCharacter(pasted) || length > kLongestLineToStepOver ||
        !stillFocused(program)) {
        guard.restore();
        done_ = std::move(fix);
        return {FixOutcome::Replaced, manager +
                                          ", nor read back; the clipboard was put back after " +
                                          secondsText(ample) + ", by when " + programName(program) +
                                          " had most likely pasted"};
    }
    for (std::size_t sent = 0; sent < length; ++sent) {
        keyboard.sendChord(extendLeft);
    }
    const Copy copy = copySelection(keyboard, device, keys.copy, true);
    const auto readBack =
        copy.copied ? readClipboardText(connection_, device, timeouts_.perTarget) : std::nullopt;
    // What the keys selected, collapsed at its end: where the caret was.
    keyboard.sendChord(right);
    connection_.roundtrip();
    guard.restore();
    if (readBack != pasted) {
        return {FixOutcome::Failed,
                manager + ", and the text before the caret does not read as the conversion: "
                          "the paste may not have happened; the clipboard is as it was"};
    }
    done_ = std::move(fix);
    return {FixOutcome::Replaced, {}};
}

bool SelectionFixer::stillFocused(const FocusedToplevel& program) {
    const auto focused = findFocusedToplevel(connection_);
    return focused && focused->appId == program.appId && focused->title == program.title;
}

void SelectionFixer::sendCaretKeys(VirtualKeyboard& keyboard, const CaretKeys& keys) {
    static const Hotkey extendRight = *parseHotkey("Shift+Right").hotkey;
    static const Hotkey right = *parseHotkey("Right").hotkey;
    for (int sent = 0; sent < keys.extendRight; ++sent) {
        keyboard.sendChord(extendRight);
    }
    if (keys.right) {
        keyboard.sendChord(right);
    }
}

// With nothing selected: the line up to the caret selected (Shift+Home)
// and copied, and the mistyped words at its end replaced, the caret left
// where it was (WordsBeforeCaret.h). An offer of the clipboard from here
// on before the second copy key, or two after it, is the first copy come
// late, and the keys sent have changed a live selection: the fix stops,
// and nothing is pasted.
FixResult SelectionFixer::fixBeforeCaret(VirtualKeyboard& keyboard, SelectionDevice& device,
                                         const FocusedToplevel& program, const ProgramKeys& keys,
                                         ClipboardGuard& guard) {
    const std::uint64_t offersAfterFirstCopy = device.clipboardOffers();
    static const Hotkey toLineStart = *parseHotkey("Shift+Home").hotkey;
    const auto stopForLateCopy = [&] {
        guard.restore();
        return FixResult{FixOutcome::Failed, lateCopyMessage(programName(program))};
    };
    if (!stillFocused(program)) {
        guard.restore();
        return {FixOutcome::Failed, focusMovedMessage(programName(program))};
    }
    const std::uint64_t primaryBefore = device.primaryOffers();
    keyboard.sendChord(toLineStart);
    connection_.roundtrip();
    if (device.clipboardOffers() != offersAfterFirstCopy) {
        return stopForLateCopy();
    }
    const Copy copy = copySelection(keyboard, device, keys.copy, false);
    static const Hotkey right = *parseHotkey("Right").hotkey;
    const auto leavePasswordField = [&] {
        // Right collapses the selection where the caret was, and nothing
        // more is sent to the field.
        keyboard.sendChord(right);
        connection_.roundtrip();
        guard.restore();
        return FixResult{FixOutcome::NothingSelected,
                         passwordFieldMessage(programName(program), true)};
    };
    if (!copy.copied && device.primaryOffers() != primaryBefore) {
        // Shift+Home selected something, as the primary selection shows,
        // and the copy key copied none of it: the field refuses to copy
        // (a password field).
        return leavePasswordField();
    }
    if (!copy.copied) {
        // Either the caret is at the line's start, where Shift+Home selects
        // nothing, or the field refuses to copy and shows no primary
        // selection (Firefox's, Chromium's, Qt's password fields), with
        // Shift+Home's selection in place. Shift+Right tells them apart:
        // at the line's start it selects the next character, which an
        // ordinary field copies, and Left lets it go (a selection walked
        // back to nothing leaves Firefox dropping keys); a refusing field
        // copies nothing again, and Right collapses its selection.
        static const Hotkey extendRight = *parseHotkey("Shift+Right").hotkey;
        static const Hotkey left = *parseHotkey("Left").hotkey;
        keyboard.sendChord(extendRight);
        const Copy probe = copySelection(keyboard, device, keys.copy, false);
        if (!probe.copied) {
            keyboard.sendChord(right);
            connection_.roundtrip();
            guard.restore();
            return {FixOutcome::NothingSelected, uncopiedFieldMessage(programName(program))};
        }
        keyboard.sendChord(left);
        connection_.roundtrip();
        guard.restore();
        return {FixOutcome::NothingSelected,
                std::string("nothing is selected, and ") + kNoWordsBeforeCaret};
    }
    const auto line =
        copy.copied ? std::optional(readClipboardText(connection_, device, timeouts_.perTarget)
                                        .value_or(std::string()))
                    : std::nullopt;
    const WordsBeforeCaretPlan plan = planWordsBeforeCaret(request_, line);
    sendCaretKeys(keyboard, plan.keys);
    connection_.roundtrip();
    std::uint64_t ourOffers = copy.offers;
    if (device.clipboardOffers() > offersAfterFirstCopy + ourOffers) {
        return stopForLateCopy();
    }
    if (!plan.replace) {
        guard.restore();
        return {FixOutcome::NothingSelected, "nothing is selected, and " + plan.whyNothing};
    }
    // The paste replaces whatever the keys selected: a program that steps
    // over other units than the fix counted, or that let the selection
    // go, would have other text replaced.
    const auto selected = selectedNow(keyboard, device, keys, plan.replace->original, ourOffers);
    if (device.clipboardOffers() > offersAfterFirstCopy + ourOffers) {
        return stopForLateCopy();
    }
    if (selected != plan.replace->original) {
        sendCaretKeys(keyboard, selected ? caretBackOver(*selected) : CaretKeys{0, true});
        connection_.roundtrip();
        guard.restore();
        return {FixOutcome::Failed, wrongWalkMessage(programName(program))};
    }
    if (!guard.serve(plan.replace->replacement)) {
        sendCaretKeys(keyboard, caretBackOver(plan.replace->original));
        guard.restore();
        return {FixOutcome::Failed, kWordsNotSelectedMessage};
    }
    FixResult pasted =
        paste(keyboard, device, program, keys, guard,
              RememberedFix{plan.replace->original, plan.replace->replacement, place_,
                            line->substr(0, line->size() - plan.replace->original.size())});
    if (pasteNotTaken_ && stillFocused(program)) {
        // The words the keys selected stay selected: collapsed at the
        // caret, where the program's next key would otherwise replace them.
        static const Hotkey right = *parseHotkey("Right").hotkey;
        keyboard.sendChord(right);
        connection_.roundtrip();
    }
    return pasted;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

} // namespace

int fixSelection(const FixRequest& request, const FixTimeouts& timeouts) {
    // A client that stops reading a transfer must not end the fix.
    std::signal(SIGPIPE, SIG_IGN);
    WaylandConnection connection;
    if (!connection.connected()) {
        const char* display = std::getenv("WAYLAND_DISPLAY");
        say(std::string("fixing the selection needs a Wayland compositor, and ") +
            (display ? "the display " + std::string(display) + " cannot be reached"
                     : "WAYLAND_DISPLAY is not set"));
        return 1;
    }
    if (const auto refused = connection.refusedByKWin(); !refused.empty()) {
        // KWin has them, and keeps them for the programs it knows.
        std::error_code error;
        const auto executable = std::filesystem::canonical("/proc/self/exe", error);
        say(kwinRefusalMessage(refused, error ? "sorviken" : executable.string(),
                               applicationFolders()));
        return 1;
    }
    if (const auto missing = connection.missingProtocols(); !missing.empty()) {
        say("the compositor does not offer " + joined(missing) +
            ", which fixing the selection needs; nothing was changed");
        return 1;
    }
    SelectionFixer fixer(connection, request, timeouts);
    const FixResult result = fixer.run();
    return endFix(request, result, fixer.done(), [&] {
        return keepSourcesAlive(connection, fixer.sourcesToKeep()) == KeptBy::DetachedChild;
    });
}

} // namespace sorviken::desktop::wayland
