#!/usr/bin/env bash
# A program that takes longer to fetch the paste than the fix's usual limit
# still gets the conversion, not the clipboard of before, and that clipboard
# comes back afterwards.
source "$(dirname "$0")/fix_timing_harness.sh" "$@"
start_display
start_fake_editor --paste-delay 4500
start_plain_old_clipboard

select_fresh_text "$typed_text"
remember_clipboard
run_fix --fix-selection
wait_until "the fake editor to end its paste" editor_said_more "^(pasted|the paste was refused|gave up)" 0
expect_document "$fixed_text" "the document after a paste that took 4.5 s"
wait_until "the clipboard of before to come back" clipboard_as_before
expect_fix_status 0
