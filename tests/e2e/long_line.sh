#!/usr/bin/env bash
# A very long single line (LONG_LINE_BYTES, 20 MB unless set) pasted into the
# real window: it pastes whole, converts with "полный транслит" exactly as the
# command-line filter converts it, is drawn wrapped at the text area's width,
# and the window still answers the keyboard afterwards. The path of
# sorviken-convert comes in SORVIKEN_CONVERT.
source "$(dirname "$0")/harness.sh" "$@"

# Wrong-layout Latin, Cyrillic, punctuation and digits, without a line break.
awk -v size="${LONG_LINE_BYTES:-20000000}" 'BEGIN {
    words = "ghbdtn Rfr ltkf? руддщ Цщкдв, \"Ntrcn\" 12345 [jhjij]. Привет мир! {}:<>~` №3; "
    piece = words words words words words words words words
    line = piece
    while (length(line) * 2 < size) line = line line
    printf "%s", line
}' >"$work/line.txt"
head -c "${LONG_LINE_BYTES:-20000000}" "$work/line.txt" | sed 's/[^ ]*$//' | tr -d '\n' >"$work/long.txt"
[ "$(wc -l <"$work/long.txt")" -eq 0 ] || fail "the test text has a line break"

start_session
paste_and_convert_as_the_filter "$work/long.txt" line

# The window answers: a selection made by the keyboard is what a copy takes.
log "select and copy the first and the last characters"
copy_marker="(before copy $RANDOM$RANDOM)"
set_clipboard "$copy_marker"
press_keys ctrl+Home shift+Right shift+Right shift+Right ctrl+c
wait_until "the first three characters on the clipboard" clipboard_taken_from_marker
[ "$last_read" = "${expected:0:3}" ] || fail "copied $(quoted "$last_read"), expected $(quoted "${expected:0:3}")"
copy_marker="(before copy $RANDOM$RANDOM)"
set_clipboard "$copy_marker"
press_keys ctrl+End shift+Left shift+Left ctrl+c
wait_until "the last two characters on the clipboard" clipboard_taken_from_marker
[ "$last_read" = "${expected: -2}" ] || fail "copied $(quoted "$last_read"), expected $(quoted "${expected: -2}")"

# Drawn wrapped, at the end of the line: the lower half of the text area,
# clear of the scroll bars, holds text too, where a line drawn unwrapped
# would leave it blank.
park_pointer
lower_half_has_text() {
    read_geometry
    local mean
    mean=$(import -display "$DISPLAY" -window root \
        -crop "$((client_width - 30))x$((memo_height / 2 - 25))+$((client_x + 4))+$((client_y + memo_height / 2))" \
        +repage -colorspace Gray -format '%[fx:mean]' info:)
    observed="mean brightness $mean"
    awk -v mean="$mean" 'BEGIN { exit !(mean < 0.97) }'
}
wait_until "wrapped rows of text in the lower half of the text area" lower_half_has_text
screenshot long-line-wrapped
