#!/usr/bin/env bash
# A clipboard history tool fetches every new clipboard at once, the fix's
# conversion too. Its fetch is no paste: the fix must wait for the focused
# program's own, which here comes half a second later.
source "$(dirname "$0")/fix_timing_harness.sh" "$@"
start_display
start_watcher
start_fake_editor --paste-delay 500
start_plain_old_clipboard

select_fresh_text "$typed_text"
remember_clipboard
run_fix --fix-selection
wait_until "the fake editor to end its paste" editor_said_more "^(pasted|the paste was refused|gave up)" 0
expect_document "$fixed_text" "the document with a history tool running"
wait_until "the clipboard of before to come back" clipboard_as_before
expect_fix_status 0
