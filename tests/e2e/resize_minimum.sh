#!/usr/bin/env bash
# Sizes asked for from outside the program: the window never gets below its
# minimum outer size of 427x110, and at that size the controls ride just
# below a text area 35 pixels high.
source "$(dirname "$0")/harness.sh" "$@"
start_session

expect_allowed_size() {
    [ "$outer_width" -ge "$minimum_outer_width" ] && [ "$outer_height" -ge "$minimum_outer_height" ] ||
        fail "after asking for $1 the window is ${outer_width}x${outer_height}, below ${minimum_outer_width}x${minimum_outer_height}"
}

# Requests are for the client area; the frame adds its extents to it.
client_for_outer() {
    echo $(($1 - frame_left - frame_right)) $(($2 - frame_top - frame_bottom))
}

log "exactly the minimum"
request_client_size $(client_for_outer "$minimum_outer_width" "$minimum_outer_height")
[ "${outer_width}x${outer_height}" = "${minimum_outer_width}x${minimum_outer_height}" ] ||
    fail "asked for the minimum outer size, got ${outer_width}x${outer_height}"
[ "$button_top" = 43 ] || fail "layout rule: button top at the minimum height is $button_top"
expect_conversion_at_current_size
press_keys ctrl+End
park_pointer
screenshot smallest

for outer in 300x110 427x60 200x40 1x1; do
    log "outer $outer, below the minimum"
    request_client_size $(client_for_outer "${outer%x*}" "${outer#*x}")
    expect_allowed_size "outer $outer"
done

log "grown again and shrunk below the minimum from there"
request_client_size 600 400
[ "${client_width}x${client_height}" = 600x400 ] || fail "asked for client 600x400, got ${client_width}x${client_height}"
request_client_size 100 400
expect_allowed_size "client 100x400"
request_client_size 600 30
expect_allowed_size "client 600x30"
expect_conversion_at_current_size
