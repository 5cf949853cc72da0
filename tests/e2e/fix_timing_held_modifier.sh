#!/usr/bin/env bash
# Shift still held when the fix starts, and kept down past 3 s: the program
# must receive nothing but a plain Ctrl+C and Ctrl+V, or no keys at all. The
# fix then either succeeds once Shift is up, or gives up naming the key,
# with nothing changed.
source "$(dirname "$0")/fix_timing_harness.sh" "$@"
start_display
start_fake_editor
start_plain_old_clipboard
select_fresh_text "$typed_text"
remember_clipboard
mark_keys

xdotool keydown shift
start_fix --fix-selection
held_since=$SECONDS
# Shift stays down 4 s, or until the fix ends on its own.
fix_ended_or_shift_held_long() { ! kill -0 "$fix_pid" 2>/dev/null || [ $((SECONDS - held_since)) -ge 4 ]; }
wait_until "the fix to end, or Shift to be held for 4 s" fix_ended_or_shift_held_long
xdotool keyup shift
finish_fix

keys=$(keys_since_mark)
log "the editor received: $(tr '\n' ' ' <<<"$keys")"
while read -r chord; do
    case "$chord" in
    "" | ctrl+c | ctrl+v) ;;
    *) fail "the editor received $chord, not a plain Ctrl+C or Ctrl+V (all: $(tr '\n' ' ' <<<"$keys"))" ;;
    esac
done <<<"$keys"
if [ "$fix_status" -eq 0 ]; then
    expect_document "$fixed_text" "the document after a fix that waited for Shift"
    wait_until "the clipboard of before to come back" clipboard_as_before
else
    expect_fix_status 1
    [[ ${fix_said,,} == *shift* ]] || fail "the fix gave up without naming the held key: $fix_said"
    expect_document "$typed_text" "the document after a fix that gave up"
    expect_clipboard_unchanged "after a fix that gave up on a held key"
fi
