#!/usr/bin/env bash
# A pass started while the hint shows leaves an empty text area.
source "$(dirname "$0")/harness.sh" "$@"
start_session

text_area_blank() {
    read_geometry
    local colours
    colours=$(import -display "$DISPLAY" -window root \
        -crop "$((client_width - 60))x$((memo_height - 40))+$((client_x + 20))+$((client_y + 4))" +repage \
        -format '%k' info:)
    [ "$colours" = 1 ]
}

text_area_drawn_with_text() { ! text_area_blank; }
wait_until "the hint to be drawn" text_area_drawn_with_text

log "Транслировать at once"
click_button
wait_until "the text area to be drawn blank after the pass" text_area_blank

# The hint has gone with the pass: the next click into the text area is no
# first click, and what is typed stays.
click_text_area
expect_empty_text "the text area after a pass over the hint"
