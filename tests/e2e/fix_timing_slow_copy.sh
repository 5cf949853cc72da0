#!/usr/bin/env bash
# A program that takes 2.5 s to copy. While it has not answered the window
# manager's ping it is busy, and the fix waits for it. A program that
# answers no ping may be given up on; then its late copy must not cost the
# user the clipboard.
source "$(dirname "$0")/fix_timing_harness.sh" "$@"
start_display
late_copy_ended() { editor_said_more "^(copied|the clipboard was not given)" 0; }

log "a slow copy in a program that answers pings"
start_fake_editor --copy-delay 2500
start_plain_old_clipboard
select_fresh_text "$typed_text"
remember_clipboard
run_fix --fix-selection
expect_document "$fixed_text" "the document after a copy that took 2.5 s"
wait_until "the clipboard of before to come back" clipboard_as_before
expect_fix_status 0
stop_fake_editor

log "a slow copy in a program that answers no ping"
start_fake_editor --copy-delay 2500 --no-ping
start_plain_old_clipboard
select_fresh_text "$typed_text"
remember_clipboard
run_fix --fix-selection
wait_until "the fake editor's late copy" late_copy_ended
if [ "$fix_status" -eq 0 ]; then
    expect_document "$fixed_text" "the document after a fix that reported success"
else
    expect_fix_status 1
    expect_document "$typed_text" "the document after a fix that gave up"
fi
wait_until "the clipboard of before to come back after the late copy" clipboard_as_before
