#!/usr/bin/env bash
# The hint stays through clicks on the scroll bars, goes with the first
# typed character (which goes with it), and never comes back.
source "$(dirname "$0")/harness.sh" "$@"
start_session

log "clicks on the scroll bars keep the hint"
click_at $((client_width - 7)) $((memo_height / 2))
click_at $((client_width / 2)) $((memo_height - 7))
expect_text "$hint_text" "the text area after clicks on its scroll bars"

log "a character typed over the hint goes with it"
press_keys End
type_text "x"
expect_empty_text "the text area after typing over the hint"

log "later clicks and typing are plain editing"
click_text_area
type_text "ab"
click_text_area
expect_text "ab"

log "minimised and restored, the window keeps the text"
xdotool windowminimize "$window"
window_hidden() { [[ $(xwininfo -id "$window") != *IsViewable* ]]; }
wait_until "the window to be minimised" window_hidden
xdotool windowactivate "$window"
wait_until "the window to be restored and focused" window_is_active
click_text_area
expect_text "ab" "the text area after minimising and restoring"
