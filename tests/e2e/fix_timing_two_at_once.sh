#!/usr/bin/env bash
# Two fixes started together, as a key pressed twice in a hurry: the text is
# converted exactly once, the clipboard is as before, and only one of them
# reports success.
source "$(dirname "$0")/fix_timing_harness.sh" "$@"
start_display
start_fake_editor
start_plain_old_clipboard

# Started at once, and the second 50 ms after the first: the stagger is
# the attack, not a wait for anything.
for stagger in 0 0.05 0 0.05; do
    log "two fixes, the second $stagger s after the first"
    select_fresh_text "$typed_text"
    remember_clipboard
    start_fix --fix-selection
    first_pid=$fix_pid
    first_output=$fix_output
    sleep "$stagger"
    start_fix --fix-selection
    finish_fix
    second_status=$fix_status second_said=$fix_said
    fix_pid=$first_pid fix_output=$first_output
    finish_fix
    expect_document "$fixed_text" "the document after two fixes at once (converted once)"
    wait_until "the clipboard of before to be back" clipboard_as_before
    if [ "$fix_status" -eq 0 ] && [ "$second_status" -eq 0 ]; then
        fail "both fixes report success; the second said: $second_said"
    fi
    [ "$fix_status" -eq 0 ] || [ "$second_status" -eq 0 ] ||
        fail "neither fix reports success (statuses $fix_status and $second_status): $fix_said / $second_said"
done
