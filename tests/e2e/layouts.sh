#!/usr/bin/env bash
# The fix whichever layouts the keyboard has: with "ru,us" the keys of C
# and V type Cyrillic letters in the first layout, and the copy and paste
# keys are found in the second; with "us,ru" in the first; with "ru" alone
# there is no key for Ctrl+C, and the fix ends at once, saying so, with
# nothing changed (it used to wait for the key without end).
source "$(dirname "$0")/editor_harness.sh" "$@"
command -v setxkbmap >/dev/null || fail "setxkbmap is missing: run scripts/setup.sh --tests"
start_editor_session

# use_layouts LAYOUTS: the keyboard's layouts, as setxkbmap -query shows them.
use_layouts() {
    setxkbmap -layout "$1"
    layouts_are() { observed=$(setxkbmap -query | awk '/^layout:/ { print $2 }'); [ "$observed" = "$1" ]; }
    wait_until "the layouts $1" layouts_are "$1"
}

for layouts in ru,us us,ru; do
    log "layouts $layouts: the selection fixed"
    use_layouts "$layouts"
    press_keys ctrl+a BackSpace
    paste_text "ghbdtn vbh"
    press_keys ctrl+a
    set_clipboard "буфер при $layouts"
    remember_clipboard
    run_fix 0 --fix-selection --eng-rus
    expect_clipboard_unchanged "after the fix with the layouts $layouts"
    expect_text "привет мир" "$editor with the layouts $layouts"
done

log "the layout ru alone: no key for Ctrl+C, and nothing changes"
press_keys ctrl+a BackSpace
paste_text "ghbdtn vbh"
press_keys ctrl+a
use_layouts ru
set_clipboard "буфер при ru"
remember_clipboard
run_fix 1 --fix-selection --eng-rus
[[ $fix_said == *"no key for Ctrl+C"* ]] || fail "with the layout ru alone, sorviken said: $fix_said"
expect_clipboard_unchanged "with the layout ru alone"
use_layouts us
expect_text "ghbdtn vbh" "$editor after the fix with the layout ru alone"
