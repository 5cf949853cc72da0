#!/usr/bin/env bash
# The clipboard's owner takes 2 s for each of its three formats, 6 s in
# all: the fix waits for each, converts the selection, and every format
# comes back afterwards.
source "$(dirname "$0")/fix_timing_harness.sh" "$@"
start_display
start_fake_editor
start_old_clipboard --target-delay 2000 --target "UTF8_STRING=$old_clipboard" \
    --target "text/plain=$old_clipboard" --target "text/html=<i>$old_clipboard</i>"

select_fresh_text "$typed_text"
remember_clipboard
run_fix --fix-selection
expect_document "$fixed_text" "the document with a slow owner of the clipboard"
wait_until "every format of the clipboard of before to come back" clipboard_as_before
expect_fix_status 0
