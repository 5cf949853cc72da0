#!/usr/bin/env bash
# The focus moves to another window while the fix waits for the copy: the
# paste would land there. Nothing is pasted anywhere, the clipboard is as
# it was, and the fix says why.
source "$(dirname "$0")/fix_timing_harness.sh" "$@"
start_display

log "a second editor, to take the focus during the fix"
start_daemon other "$fakes/fake_editor" --class other-editor --document "$work/other-document"
other_pid=$last_daemon_pid
find_other() { other_window=$(xdotool search --onlyvisible --pid "$other_pid" 2>/dev/null | head -n 1); [ -n "$other_window" ]; }
wait_until "the other editor's window to be shown" find_other

start_fake_editor --deferred-copy 1000
start_plain_old_clipboard
select_fresh_text "$typed_text"
remember_clipboard
start_fix --fix-selection
wait_until "the editor to take the copy key" editor_said_more "^copying later" 0
xdotool windowactivate "$other_window"
other_is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$other_window" ]; }
wait_until "the other editor to have the focus" other_is_active
finish_fix
expect_fix_status 1
[[ $fix_said == *"focus moved"* ]] || fail "the fix said: $fix_said"
expect_document "$typed_text" "the document the fix copied from"
other_text=$(cat "$work/other-document"; echo .)
[ "$other_text" = "." ] || fail "the other editor's document holds $(quoted "${other_text%.}")"
wait_until "the clipboard of before to come back" clipboard_as_before
