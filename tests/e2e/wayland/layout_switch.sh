#!/usr/bin/env bash
# The keyboard layout switched with the fix under sway, read back from
# sway itself: the session's keyboard has the layouts us,ru and then ru,us;
# a fix of "ghbdtn vbh" in mousepad leaves the Russian layout active, and
# the second press (the remembered fix given back, as the background
# program gives it) the US one again. With one layout only, nothing is
# switched and nothing said. Through a stand-in for sway's socket that
# refuses every command, never answers, or answers nonsense, the fix still
# succeeds, with the clipboard put back, and the layout stays.
#     layout_switch.sh SORVIKEN KEYS_TOOL LAYOUTS_TOOL ARTIFACTS
set -euo pipefail
test_name=wayland.layout_switch
source "$(dirname "$0")/sway_session.sh"
artifacts=$4
mkdir -p "$artifacts"
sorviken=$(copy_binary "$1")
keys_tool=$(copy_binary "$2")
layouts_tool=$(copy_binary "$3")
fake_ipc=$(copy_binary "$(dirname "$0")/fake_sway_ipc.py")

start_session

# The session keyboard's layouts and its active one, as sway lists them:
# "English (US),Russian 0".
session_layouts() {
    run_as_user swaymsg -r -t get_inputs | python3 -c '
import json, sys
keyboards = [i for i in json.load(sys.stdin)
             if i.get("type") == "keyboard" and len(i.get("xkb_layout_names") or []) > 1]
for keyboard in keyboards[:1]:
    print(",".join(keyboard["xkb_layout_names"]), keyboard["xkb_active_layout_index"])'
}
active_layout_is() { observed=$(session_layouts) && [ "${observed##* }" = "$1" ]; }

# use_layouts LAYOUTS DESCRIPTIONS: the session's keyboard, with LAYOUTS,
# in place of the one before.
layouts_pid=""
use_layouts() {
    if [ -n "$layouts_pid" ]; then
        kill "$layouts_pid"
        wait "$layouts_pid" 2>/dev/null || true
    fi
    start_program "layouts-$1" "$layouts_tool" "$1"
    layouts_pid=$program_pid
    listed() { observed=$(session_layouts) && [ "${observed% *}" = "$1" ]; }
    wait_until "sway to list the layouts $1" listed "$2"
}
# switch_to N: the layout a person chose before typing, through sway.
switch_to() {
    run_as_user swaymsg input type:keyboard xkb_switch_layout "$1" >/dev/null
    wait_until "the layout $1 to be active" active_layout_is "$1"
}

use_layouts us,ru "English (US),Russian"
hold_keyboard "$keys_tool"
start_program mousepad GDK_BACKEND=wayland mousepad
wait_for_focus mousepad "$program_pid"

source "$(dirname "$0")/editor_steps.sh"
source "$(dirname "$0")/layout_steps.sh"

for order in us,ru ru,us; do
    if [ "$order" = us,ru ]; then
        latin=0 russian=1 descriptions="English (US),Russian"
    else
        latin=1 russian=0 descriptions="Russian,English (US)"
    fi
    use_layouts "$order" "$descriptions"
    switch_to "$latin"

    log "$order: the fix into Cyrillic leaves the Russian layout active"
    wait_until "the typed text in mousepad" typed 'ghbdtn vbh'
    put_clipboard "буфер $order"
    select_all
    fix_input=/dev/null
    run_fix 0
    # Before the text is read back, which copies it.
    wait_until "the clipboard to be put back" clipboard_is "буфер $order"
    wait_until "the fixed text" document_is 'привет мир'
    wait_until "the Russian layout" active_layout_is "$russian"

    log "$order: the second press gives back the text and the US layout"
    cp "$work/fix.out" "$work/remembered"
    fix_input=$work/remembered
    select_all
    run_fix 0
    wait_until "the text given back" document_is 'ghbdtn vbh'
    wait_until "the US layout again" active_layout_is "$latin"
done

log "sway's socket refusing, silent or answering nonsense: the fix succeeds, the layout stays"
real_socket=$(run_as_user sh -c 'echo "$SWAYSOCK"')
for mode in refuse silent garbage; do
    fake_socket=$work/run/fake-$mode.sock
    start_program "fake-ipc-$mode" python3 "$fake_ipc" "$mode" "$fake_socket" "$real_socket"
    fake_listens() { grep -q listening "$work/fake-ipc-$mode.log"; }
    wait_until "the stand-in for sway's socket ($mode)" fake_listens
    switch_to "$latin"
    wait_until "the typed text in mousepad" typed 'ghbdtn vbh'
    put_clipboard "буфер $mode"
    select_all
    fix_input=/dev/null
    run_fix 0 SWAYSOCK="$fake_socket"
    [ -z "$fix_said" ] || fail "with a socket that is $mode the fix said: $fix_said"
    wait_until "the clipboard to be put back" clipboard_is "буфер $mode"
    wait_until "the fixed text" document_is 'привет мир'
    active_layout_is "$latin" || fail "with a socket that is $mode the layout moved: $observed"
done

log "one layout only: nothing switched, nothing said"
kill "$layouts_pid"
wait "$layouts_pid" 2>/dev/null || true
layouts_pid=""
only_us() { observed=$(session_layouts) && [ -z "$observed" ]; }
wait_until "sway to list no keyboard of two layouts" only_us
wait_until "the typed text in mousepad" typed 'ghbdtn vbh'
select_all
run_fix 0
[ -z "$fix_said" ] || fail "with one layout the fix said: $fix_said"
wait_until "the fixed text" document_is 'привет мир'
one_layout_keyboards() {
    observed=$(run_as_user swaymsg -r -t get_inputs | python3 -c '
import json, sys
print(sorted({i["xkb_active_layout_index"] for i in json.load(sys.stdin) if i.get("type") == "keyboard"}))')
    [ "$observed" = "[0]" ]
}
one_layout_keyboards || fail "with one layout a keyboard's layout moved: $observed"
