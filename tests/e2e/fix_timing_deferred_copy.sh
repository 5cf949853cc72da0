#!/usr/bin/env bash
# A program that answers the window manager's ping at once and copies
# later, from a queue of its own, as LibreOffice does: the answer is no
# sign that the copy is done. A copy that comes later still, after the fix
# has gone on to the words before the caret, stops the fix with nothing
# pasted and the clipboard as it was.
source "$(dirname "$0")/fix_timing_harness.sh" "$@"
start_display

log "a copy 700 ms after the key, the ping answered at once"
start_fake_editor --deferred-copy 700
start_plain_old_clipboard
select_fresh_text "$typed_text"
remember_clipboard
run_fix --fix-selection
expect_fix_status 0
expect_document "$fixed_text" "the document after a copy that came 700 ms late"
wait_until "the clipboard of before to come back" clipboard_as_before
stop_fake_editor

# Past the wait for a program that shows a selection: the fix goes on to
# the words before the caret, and the first copy comes while it selects
# them (the fix stops), or after the fix has ended (the copy is refused),
# having found nothing it could copy there.
for delay in 1100 2500; do
    log "a copy $delay ms after the key, the ping answered at once"
    start_fake_editor --deferred-copy "$delay"
    start_plain_old_clipboard
    select_fresh_text "$typed_text"
    remember_clipboard
    run_fix --fix-selection
    both_copies_tried() { editor_said_more "^(copied|the clipboard was not given)" 1; }
    wait_until "both of the editor's copies" both_copies_tried
    expect_fix_status 1
    [[ $fix_said == *"copied its selection late"* || $fix_said == *"nothing is selected"* ||
        $fix_said == *"nothing around the caret could be copied"* ]] ||
        fail "after a copy $delay ms late, the fix said: $fix_said"
    expect_document "$typed_text" "the document after a copy $delay ms late"
    wait_until "the clipboard of before to come back" clipboard_as_before
    stop_fake_editor
done
