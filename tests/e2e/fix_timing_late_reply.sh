#!/usr/bin/env bash
# The clipboard's owner answers one format only after 3.3 s, past the
# fix's limit for one format; the editor serves its copy slowly, so that the
# late answer comes while the fix reads the copy. The fix must stop before
# it touches anything: the old clipboard's text must never be pasted.
source "$(dirname "$0")/fix_timing_harness.sh" "$@"
start_display
start_fake_editor --serve-delay 500
start_old_clipboard --target "UTF8_STRING=$old_clipboard@3300" --target "text/plain=$old_clipboard"

select_fresh_text "$typed_text"
remember_clipboard
mark_keys
run_fix --fix-selection
expect_document "$typed_text" "the document after a fix whose clipboard owner answered late"
[ -z "$(keys_since_mark)" ] ||
    fail "the fix sent keys although it could not keep the clipboard: $(keys_since_mark | tr '\n' ' ')"
expect_fix_status 1 "the owner of the clipboard did not answer in time"
[[ $fix_said == *"in time"* ]] || fail "the fix did not say that an answer came too late: $fix_said"
wait_until "the clipboard of before to be served again" clipboard_as_before
