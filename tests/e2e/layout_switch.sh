#!/usr/bin/env bash
# The keyboard left on the layout the text was meant for, in a real editor,
# with the layouts in either order: after a fix into Cyrillic the key of A
# (sent by keycode, as a keyboard sends it) types ф, after a fix into Latin
# it types a, and a second press of the hotkey puts back the layout with the
# text. --no-layout-switch leaves the layout alone, and so does a session
# with one layout, without a word about it. A session with the Ukrainian
# layout and no Russian one has its text converted by the Ukrainian keys.
source "$(dirname "$0")/editor_harness.sh" "$@"
command -v setxkbmap >/dev/null || fail "setxkbmap is missing: run scripts/setup.sh --tests"
start_editor_session
start_background

keyboard() { python3 "$(dirname "$0")/xkb_keyboard.py" "$@"; }
# The key of A, by its keycode: "a" on the US layout, "ф" on the Russian one.
press_a_key() { keyboard press 38; }
group_is() { observed=$(keyboard group) && [ "$observed" = "$1" ]; }

# use_layouts LAYOUTS: the keyboard's layouts, as setxkbmap -query shows them.
use_layouts() {
    setxkbmap -layout "$1"
    layouts_are() { observed=$(setxkbmap -query | awk '/^layout:/ { print $2 }'); [ "$observed" = "$1" ]; }
    wait_until "the layouts $1" layouts_are "$1"
}
# lock_group N: the layout a person chose before typing.
lock_group() {
    keyboard lock "$1"
    wait_until "the group $1 to be locked" group_is "$1"
}
# expect_typed TEXT WHAT: the layout in force, read by typing the key of A.
expect_typed() {
    press_a_key
    expect_text "$1" "$editor $2"
}

fixes_logged() { observed=$(grep -cE "$fix_statuses" "$work/sorviken.log"); [ "$observed" -ge "$1" ]; }
fixes=0
press_hotkey() {
    fixes=$((fixes + 1))
    press_keys Pause
    wait_until "the background program's fix number $fixes" fixes_logged "$fixes"
}

for layouts in us,ru ru,us; do
    use_layouts "$layouts"
    if [ "$layouts" = us,ru ]; then latin=0 russian=1; else latin=1 russian=0; fi

    log "$layouts: typed on the US layout, fixed by the hotkey: the Russian layout follows"
    lock_group "$latin"
    press_keys ctrl+a BackSpace
    paste_text "ghbdtn vbh"
    press_keys ctrl+a
    press_hotkey
    wait_until "the Russian layout after the fix" group_is "$russian"
    expect_typed "привет мирф" "after the fix with $layouts"

    log "$layouts: the second press gives the text and the US layout back"
    press_keys ctrl+End BackSpace
    expect_text "привет мир" "$editor before the second press"
    press_keys ctrl+End
    press_hotkey
    wait_until "the US layout after the second press" group_is "$latin"
    expect_typed "ghbdtn vbha" "after the second press with $layouts"

    log "$layouts: typed on the Russian layout: the US layout follows"
    lock_group "$russian"
    press_keys ctrl+a BackSpace
    paste_text "руддщ"
    press_keys ctrl+a
    run_fix 0 --fix-selection
    wait_until "the US layout after the fix" group_is "$latin"
    expect_typed "helloa" "after the fix into Latin with $layouts"

    log "$layouts: a mixed result: the layout of the last word converted"
    lock_group "$latin"
    press_keys ctrl+a BackSpace
    paste_text "руддщ ghbdtn"
    press_keys ctrl+a
    run_fix 0 --fix-selection
    wait_until "the Russian layout after a mixed fix" group_is "$russian"
    expect_typed "hello приветф" "after a mixed fix with $layouts"

    log "$layouts: --no-layout-switch leaves the layout alone"
    lock_group "$latin"
    press_keys ctrl+a BackSpace
    paste_text "ghbdtn"
    press_keys ctrl+a
    run_fix 0 --fix-selection --no-layout-switch
    expect_typed "приветa" "after the fix with --no-layout-switch and $layouts"
    group_is "$latin" || fail "--no-layout-switch moved the group from $latin to $observed"

    log "$layouts: a fix that changes nothing leaves the layout alone"
    lock_group "$russian"
    press_keys ctrl+a BackSpace
    paste_text "привет"
    press_keys ctrl+End
    run_fix 1 --fix-selection
    group_is "$russian" || fail "a fix that changed nothing moved the group from $russian to $observed"
done

log "us,ua: the session's Ukrainian layout: its keys converted, and the keyboard left on it"
use_layouts us,ua
lock_group 0
press_keys ctrl+a BackSpace
paste_text "ghbdsn"
press_keys ctrl+a
run_fix 0 --fix-selection
wait_until "the Ukrainian layout after the fix" group_is 1
# The key of S, by its keycode: "і" on the Ukrainian layout, "ы" on the Russian one.
keyboard press 39
expect_text "привіті" "$editor after the fix with us,ua"

log "one layout only: the text fixed, the layout as it was, nothing said"
use_layouts us
press_keys ctrl+a BackSpace
paste_text "ghbdtn"
press_keys ctrl+a
run_fix 0 --fix-selection
[ -z "$fix_said" ] || fail "with one layout the fix said: $fix_said"
expect_typed "приветa" "after the fix with one layout"
group_is 0 || fail "with one layout the group is $observed"
