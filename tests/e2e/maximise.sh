#!/usr/bin/env bash
# Maximised, the text area stretches to the screen and the row of controls
# rides just below it; restored, everything is back at its designed place.
source "$(dirname "$0")/harness.sh" "$@"
start_session
designed_client_size="${client_width}x${client_height}"

describe_window() {
    observed="client ${client_width}x${client_height}, $(xprop -id "$window" _NET_WM_STATE),$(xprop -id "$window" WM_NORMAL_HINTS | grep 'minimum size' | tr -s '\t ' ' ')"
}
maximised() {
    read_geometry
    describe_window
    has_state _NET_WM_STATE_MAXIMIZED_VERT && has_state _NET_WM_STATE_MAXIMIZED_HORZ || return 1
    [ "$client_width" -gt 1000 ] && [ "$client_height" -gt 800 ]
}
restored() {
    read_geometry
    describe_window
    lacks_state _NET_WM_STATE_MAXIMIZED_VERT && lacks_state _NET_WM_STATE_MAXIMIZED_HORZ || return 1
    [ "${client_width}x${client_height}" = "$designed_client_size" ]
}

log "maximise"
wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
wait_until "the window to be maximised" maximised
log "maximised: client ${client_width}x${client_height}, outer ${outer_width}x${outer_height}"
expect_conversion_at_current_size
wait_until "the text area to fill the maximised window" text_area_fills_window
press_keys ctrl+End
park_pointer
screenshot maximised

log "restore"
wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz
wait_until "the window to be restored to its designed size" restored
expect_conversion_at_current_size
