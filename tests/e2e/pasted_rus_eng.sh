#!/usr/bin/env bash
# Text pasted while the hint shows goes with the hint; text pasted afterwards
# converts from Russian to English, line by line, capitals kept.
source "$(dirname "$0")/harness.sh" "$@"
start_session

log "a paste while the hint shows is removed with it"
paste_text "руддщ"
expect_empty_text "the text area after pasting over the hint"

log "pasted text, RUS -> ENG"
paste_text $'руддщ\nРуддщ ЦЩКДВ'
click_rus_eng
click_button
click_text_area
expect_text $'hello\nHello WORLD'
