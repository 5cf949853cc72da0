#!/usr/bin/env bash
# The selection fixed in programs whose copy and paste keys are not Ctrl+C
# and Ctrl+V, or whose copy proves no selection: Emacs, where Ctrl+C is a
# prefix key (with cua-mode too, where Ctrl+C copies but drops the region),
# and KWrite, which copies the whole line when nothing is selected: no
# selection, however much it looks like one. The document is read back from
# the file the program saves, and the clipboard must hold afterwards exactly
# what it held before, every target.
#
# Usage: bash program_keys.sh PATH-TO-sorviken ARTIFACTS-DIR PROGRAM, where
# PROGRAM is emacs, emacs-cua or kwrite.
# Emacs and KWrite look for a session bus, and would start one that outlives
# the test: the script runs itself under one of its own.
source "$(dirname "$0")/own_session_bus.sh"
program_under_test=${3:-}
source "$(dirname "$0")/harness.sh" "$1" "$2"
test_name="$test_name.$program_under_test"
# The clipboard steps of the editor tests, without their editors.
source "$(dirname "$0")/clipboard_steps.sh"

document="$work/document.txt"
case "$program_under_test" in
emacs | emacs-cua)
    command -v emacs >/dev/null || fail "emacs is missing: run scripts/setup.sh"
    command=(emacs -Q)
    [ "$program_under_test" = emacs ] || command+=(--eval "(cua-mode 1)")
    command+=("$document")
    select_all() { press_keys ctrl+x h; }
    # Moves the point away from a mark, with the region inactive: Emacs's
    # copy and cut keys still act on the text between them.
    select_nothing() { press_keys ctrl+g Home ctrl+space ctrl+f ctrl+f ctrl+g End; }
    save_document() { press_keys ctrl+x ctrl+s; }
    ;;
kwrite)
    command -v kwrite >/dev/null || fail "kwrite is missing: run scripts/setup.sh"
    command=(kwrite "$document")
    select_all() { press_keys ctrl+a; }
    # The end of the first line: saving adds a line break at the end of the
    # document, and so an empty line after it.
    select_nothing() { press_keys ctrl+Home End; }
    save_document() { press_keys ctrl+s; }
    ;;
*) fail "the program must be emacs, emacs-cua or kwrite, not '$program_under_test'" ;;
esac

# The saved document, less the final line break that either program may add.
saved_document_is() {
    observed=$(cat "$document" 2>/dev/null; echo .)
    observed=${observed%.}
    observed=${observed%$'\n'}
    [ "$observed" = "$1" ]
}
expect_document() {
    save_document
    wait_until "the saved document to read $(quoted "$1")" saved_document_is "$1"
}
replace_document() {
    select_all
    press_keys Delete
    type_text "$1"
    expect_document "$1"
}

start_display
: >"$document"
export QT_QPA_PLATFORM=xcb NO_AT_BRIDGE=1
log "starting ${command[*]}"
start_daemon "$program_under_test" "${command[@]}"
program_pid=$last_daemon_pid
wait_until "the program's window to be shown" find_window
wait_until "the program's window to get the focus" window_is_active

log "a selection fixed in place, with a clipboard of two formats"
replace_document "ghbdtn vbh"
select_all
set_clipboard_as text/html "<i>старый буфер</i>"
remember_clipboard
run_fix 0 --fix-selection
expect_clipboard_unchanged "after the fix"
expect_document "привет мир"

log "a selection fixed back with --rus-eng"
select_all
run_fix 0 --fix-selection --rus-eng
expect_clipboard_unchanged "after the fix back"
expect_document "ghbdtn vbh"

expect_nothing_changed() {
    [[ $fix_said == *"nothing is selected"* ]] || fail "with nothing selected, sorviken said: $fix_said"
    expect_clipboard_unchanged "with nothing selected"
    expect_document "ghbdtn vbh"
}

log "nothing selected, a direction given: the text and the clipboard stay as they are"
select_nothing
run_fix 1 --fix-selection --eng-rus
expect_nothing_changed

# Neither tries the words before the caret: Emacs's copy key cuts, and
# KWrite's copy of its line has moved the caret to the line's start.
log "nothing selected, the automatic direction: the text and the clipboard stay as they are"
select_nothing
run_fix 1 --fix-selection
expect_nothing_changed
screenshot "$program_under_test-after-fix"

if [[ $program_under_test == emacs* ]]; then
    # The whole buffer selected and the region ended (C-x h, C-g): PRIMARY
    # still shows the text between point and mark, which Alt+W copies, yet
    # nothing is selected. No key that deletes may go out.
    log "a region ended after selecting everything: the text and the clipboard stay as they are"
    press_keys ctrl+x h ctrl+g
    run_fix 1 --fix-selection --eng-rus
    expect_nothing_changed

    log "a mark left behind by a region, the point moved on: nothing changes either"
    replace_document "hello world ghbdtn"
    press_keys ctrl+g Home ctrl+f ctrl+f ctrl+f ctrl+f ctrl+f ctrl+space ctrl+g End
    run_fix 1 --fix-selection
    [[ $fix_said == *"nothing is selected"* ]] || fail "with a mark only, sorviken said: $fix_said"
    expect_clipboard_unchanged "with a mark only"
    expect_document "hello world ghbdtn"
fi
