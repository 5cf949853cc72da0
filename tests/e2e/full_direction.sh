#!/usr/bin/env bash
# "полный транслит" converts both ways at once and greys out the directions;
# clearing it brings back the direction chosen before.
source "$(dirname "$0")/harness.sh" "$@"
start_session

click_text_area
type_text "ghbdtn, "
paste_text "руддщ"
click_text_area
expect_text "ghbdtn, руддщ" "the typed and pasted text"

log "RUS -> ENG chosen, then the full conversion ticked"
click_rus_eng
click_all
click_button
click_text_area
expect_text "приветб hello"

log "a click on the greyed-out ENG -> RUS is ignored; cleared, RUS -> ENG applies again"
click_eng_rus
click_all
click_button
click_text_area
expect_text "ghbdtn, hello" "RUS -> ENG, still chosen, applied to 'приветб hello',"
