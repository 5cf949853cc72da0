#!/usr/bin/env bash
# A clipboard watcher starts fetching the fix's large conversion in
# increments and never finishes. That watcher is not the focused program:
# the editor's paste is what counts, and the fix reports it truthfully.
source "$(dirname "$0")/fix_timing_harness.sh" "$@"
start_display
start_watcher --stall-incr
lines=200000
yes "$typed_text" | head -n "$lines" >"$work/large.txt" || true
yes "$fixed_text" | head -n "$lines" >"$work/large-fixed.txt" || true
start_fake_editor --initial "$work/large.txt"
start_plain_old_clipboard
select_all
remember_clipboard

log "a selection of $(wc -c <"$work/large.txt") bytes"
run_fix --fix-selection
wait_until "the fake editor to end its paste" editor_said_more "^(pasted|the paste was refused|gave up)" 0
cmp -s "$work/document" "$work/large-fixed.txt" ||
    fail "the document is not the conversion of the large selection ($(wc -c <"$work/document") bytes)"
wait_until "the clipboard of before to come back" clipboard_as_before
expect_fix_status 0 "the document was converted"
