#!/usr/bin/env bash
# The fix ended by a signal while it waits for a slow paste, or a slow copy:
# the clipboard of before comes back, and the document is unchanged or
# converted, never the old clipboard's text and never empty.
source "$(dirname "$0")/fix_timing_harness.sh" "$@"
start_display
editor_done() { editor_said_more "$1" "$2"; }

# attack STAGE-KEY EDITOR-PATTERN: for each signal, the fix is sent it once
# the editor has received STAGE-KEY; then the editor's step that the key
# started (EDITOR-PATTERN) is waited for.
attack() {
    local key=$1 pattern=$2 signal before document
    for signal in TERM HUP KILL; do
        log "SIG$signal once the editor has received $key"
        start_plain_old_clipboard
        select_fresh_text "$typed_text"
        remember_clipboard
        mark_keys
        before=$(editor_says "$pattern")
        start_fix --fix-selection
        wait_until "the fake editor to receive $key" keys_show "$key"
        kill -s "$signal" "$fix_pid" 2>/dev/null || true
        finish_fix
        wait_until "the fake editor to finish the step that $key started" editor_done "$pattern" "$before"
        wait_until "the clipboard of before to come back after SIG$signal" clipboard_as_before
        document_is "$typed_text" || document_is "$fixed_text" ||
            fail "after SIG$signal the document holds $(quoted "$observed"), neither the text nor its conversion"
    done
}

start_fake_editor --paste-delay 2000
attack ctrl+v "^(pasted|the paste was refused|gave up)"
stop_fake_editor

start_fake_editor --copy-delay 2000
attack ctrl+c "^(copied|the clipboard was not given)"
