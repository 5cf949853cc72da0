#!/usr/bin/env bash
# The automatic direction in a real editor: a selection that mixes a word
# typed as meant with a mistyped one gets only the mistyped one fixed, by
# the hotkey; a second press gives back exactly what was there; and with
# nothing selected, the mistyped words just before the caret are fixed and
# the caret stays where it was. The clipboard is the same before and after
# every fix.
source "$(dirname "$0")/editor_harness.sh" "$@"
start_editor_session

start_background
fixes_logged() {
    observed=$(grep -cE "$fix_statuses" "$work/sorviken.log" || true)
    [ "$observed" -ge "$1" ]
}

log "a word typed as meant and a mistyped one: only the mistyped one is fixed"
type_fresh_text "I said ghbdtn"
press_keys ctrl+a
set_clipboard "clipboard before the hotkey"
remember_clipboard
press_keys Pause
wait_until "the hotkey's fix" fixes_logged 1
expect_clipboard_unchanged "after the hotkey"
expect_text "I said привет" "$editor after the hotkey"

log "a second press gives back what was there"
# The caret right after the fixed text, nothing selected, as after a paste.
press_keys ctrl+End
set_clipboard "clipboard before the second press"
remember_clipboard
press_keys Pause
wait_until "the second press's fix" fixes_logged 2
expect_clipboard_unchanged "after the second press"
expect_text "I said ghbdtn" "$editor after the second press"

log "nothing selected: the mistyped words before the caret, and the caret stays"
type_fresh_text "ghbdtn vbh"
set_clipboard "clipboard before the fix at the caret"
remember_clipboard
run_fix 0 --fix-selection
expect_clipboard_unchanged "after the fix at the caret"
# What is typed now lands where the caret was left.
type_text "!"
expect_text "привет мир!" "$editor after the fix at the caret"

log "nothing selected, after a flag and a Devanagari word: nothing changes, and the caret stays"
# Programs step over such characters unlike: the words after them cannot be
# selected key by key, and were fixed a few letters off.
press_keys ctrl+a BackSpace
paste_text "🇷🇺 नमस्ते ghbdtn"
set_clipboard "clipboard before the fix after a flag"
remember_clipboard
run_fix 1 --fix-selection
[[ $fix_said == *"cannot be selected one key a character"* ]] ||
    fail "after a flag, sorviken said: $fix_said"
expect_clipboard_unchanged "after the fix after a flag"
type_text "!"
expect_text "🇷🇺 नमस्ते ghbdtn!" "$editor after the fix after a flag"
# The text of before, for the steps after.
press_keys ctrl+a BackSpace
paste_text "привет мир!"

log "nothing selected, and the words before the caret typed as meant: nothing changes"
press_keys ctrl+End
set_clipboard "untouched"
remember_clipboard
run_fix 1 --fix-selection
[[ $fix_said == *"nothing is selected"* ]] || fail "with nothing to fix, sorviken said: $fix_said"
expect_clipboard_unchanged "with nothing to fix"
type_text "?"
expect_text "привет мир!?" "$editor after a fix with nothing to fix"

log "a second press in another program is a new fix there, and leaves text typed as meant"
type_fresh_text "ghbdtn"
press_keys ctrl+a
press_keys Pause
wait_until "the fix in $editor" fixes_logged 3
expect_text "привет" "$editor after the fix"
other_editor=featherpad
[ "$editor" != featherpad ] || other_editor=mousepad
start_daemon other-editor "$other_editor"
other_pid=$last_daemon_pid
find_other_window() {
    other_window=$(xdotool search --onlyvisible --pid "$other_pid" 2>/dev/null | head -n 1) || true
    [ -n "$other_window" ]
}
wait_until "$other_editor's window" find_other_window
other_is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$other_window" ]; }
wait_until "$other_editor's window to get the focus" other_is_active
paste_text "скажи привет"
pasted_line_shown() {
    read_text "$other_editor"
    [ "$text_read" = "скажи привет" ]
}
wait_until "$other_editor to hold the pasted line" pasted_line_shown
press_keys End
set_clipboard "clipboard before the press in $other_editor"
remember_clipboard
typed_as_meant_logged() { grep -q "look typed as meant" "$work/sorviken.log"; }
press_keys Pause
wait_until "the press in $other_editor to end" typed_as_meant_logged
expect_clipboard_unchanged "after the press in $other_editor"
expect_text "скажи привет" "$other_editor after the press"
