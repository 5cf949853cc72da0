#!/usr/bin/env bash
# Widening the window stretches the text area and moves nothing sideways:
# the row of controls looks the same, pixel for pixel.
source "$(dirname "$0")/harness.sh" "$@"
start_session

# The row below the text area, as wide as the window is at first.
row_width=$client_width
row_top=$((memo_height + 2))
row_height=$((client_height - row_top))
take_control_row() {
    read_geometry
    import -display "$DISPLAY" -window root \
        -crop "${row_width}x${row_height}+${client_x}+$((client_y + row_top))" +repage "$work/$1.png"
}
row_unchanged() {
    take_control_row row-after
    compare -metric AE "$work/row-before.png" "$work/row-after.png" null: 2>/dev/null
}

# Drawn: the button, the radio buttons and the check box show many colours.
row_drawn() {
    take_control_row row-before
    [ "$(identify -format '%k' "$work/row-before.png")" -gt 8 ]
}

park_pointer
wait_until "the row of controls to be drawn" row_drawn

log "widen to client 900x$client_height"
request_client_size 900 "$client_height"
[ "$client_width" = 900 ] || fail "asked for client width 900, got $client_width"
wait_until "the row of controls to look as before widening" row_unchanged
wait_until "the text area to fill the widened window" text_area_fills_window

log "the controls answer at their designed places"
expect_conversion_at_current_size
