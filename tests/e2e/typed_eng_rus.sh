#!/usr/bin/env bash
# The first click into the text area removes the hint; typed text then
# converts from English to Russian, and later clicks leave the text alone.
source "$(dirname "$0")/harness.sh" "$@"
start_session

log "first click removes the hint"
click_text_area
expect_empty_text "the text area after the first click"

log "typed ghbdtn: no direction chosen, the pass leaves it alone"
type_text "ghbdtn"
click_button
click_text_area
expect_text "ghbdtn" "the text area after a pass with no direction"

log "ENG -> RUS"
click_eng_rus
click_button
click_text_area
expect_text "привет"

log "a second click empties nothing"
click_text_area
expect_text "привет" "the text area after a second click"

press_keys ctrl+End
park_pointer
screenshot after-conversion
