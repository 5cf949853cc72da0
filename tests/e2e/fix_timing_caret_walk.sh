#!/usr/bin/env bash
# The words before the caret, in our own fake editor with a caret: the keys
# that select them must leave nothing else selected, and where the
# program's Shift+Right steps over more than one character, what the keys
# selected is not the words to replace: nothing is pasted, the clipboard is
# as it was, and the caret is where it was. Each case then types a key,
# which lands at the caret and replaces no selection left behind.
source "$(dirname "$0")/fix_timing_harness.sh" "$@"
start_display

# type_fresh_line TEXT: the document replaced by typed ASCII TEXT, the caret
# at its end, nothing selected.
type_fresh_line() {
    press_keys ctrl+a BackSpace
    type_text "$1"
    wait_until "the fake editor to hold $(quoted "$1")" document_is "$1"
}
# expect_caret_at_end TEXT: a key typed now joins TEXT at its end.
expect_caret_at_end() {
    type_text "x"
    wait_until "the typed key to land after $(quoted "$1")" document_is "$1x"
}

start_fake_editor --caret-keys 1
start_plain_old_clipboard

log "the mistyped word before the caret, fixed; the caret stays after it"
type_fresh_line "I said ghbdtn"
remember_clipboard
run_fix --fix-selection
expect_fix_status 0
expect_document "I said привет"
wait_until "the clipboard of before to come back" clipboard_as_before
expect_caret_at_end "I said привет"

log "words typed as meant: the walk back leaves nothing selected"
type_fresh_line "I said hello"
mark_keys
run_fix --fix-selection
expect_fix_status 1
[[ $fix_said == *"typed as meant"* ]] || fail "the fix said: $fix_said"
# One character short of the caret, then Right: a walk back to nothing
# selected leaves some programs dropping the next keys.
last_key=$(keys_since_mark | tail -n 1)
[ "$last_key" = "Right" ] || fail "the walk back ended with $(quoted "$last_key"), not Right"
expect_document "I said hello"
wait_until "the clipboard of before to come back" clipboard_as_before
expect_caret_at_end "I said hello"
stop_fake_editor

log "a program whose Shift+Right goes over two characters: nothing is pasted"
start_fake_editor --caret-keys 2
type_fresh_line "I said ghbdtn"
remember_clipboard
run_fix --fix-selection
expect_fix_status 1
[[ $fix_said == *"selected other text"* ]] || fail "the fix said: $fix_said"
expect_document "I said ghbdtn"
wait_until "the clipboard of before to come back" clipboard_as_before
expect_caret_at_end "I said ghbdtn"
stop_fake_editor

log "the caret at the line's start: the character after it, selected to find out, let go"
start_fake_editor --caret-keys 1
type_fresh_line "hello"
press_keys Home
remember_clipboard
run_fix --fix-selection
expect_fix_status 1
[[ $fix_said == *"no words before it"* ]] || fail "the fix said: $fix_said"
expect_document "hello"
wait_until "the clipboard of before to come back" clipboard_as_before
type_text "x"
wait_until "the typed key to land at the line's start" document_is "xhello"
stop_fake_editor

log "a field that copies nothing (a password field): its text is left as it was"
start_fake_editor --caret-keys 1 --refuses-copy
type_fresh_line "secret"
remember_clipboard
run_fix --fix-selection
expect_fix_status 1
[[ $fix_said == *"password field"* ]] || fail "the fix said: $fix_said"
expect_document "secret"
wait_until "the clipboard of before to come back" clipboard_as_before
expect_caret_at_end "secret"
