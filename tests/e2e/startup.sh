#!/usr/bin/env bash
# Start-up: the exact caption, the designed size and place, and the hint in
# the text area, which keyboard focus and copying leave alone.
source "$(dirname "$0")/harness.sh" "$@"
start_session

log "caption"
title=$(xprop -id "$window" _NET_WM_NAME)
expected_title="_NET_WM_NAME(UTF8_STRING) = \"$caption\""
[ "$title" = "$expected_title" ] || fail "title bar reads $(quoted "$title"), expected $(quoted "$expected_title")"

log "designed size and place"
[ "${outer_width}x${outer_height}" = "${designed_outer_width}x${designed_outer_height}" ] ||
    fail "window opens at outer size ${outer_width}x${outer_height}, designed ${designed_outer_width}x${designed_outer_height}"
[ "$outer_x,$outer_y" = "$designed_outer_x,$designed_outer_y" ] ||
    fail "window opens at $outer_x,$outer_y, designed $designed_outer_x,$designed_outer_y"

log "hint shown; the text area has the focus, and copying is no click"
expect_text "$hint_text" "the text area at start-up"
press_keys ctrl+Home
park_pointer
screenshot startup
