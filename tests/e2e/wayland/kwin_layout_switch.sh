#!/usr/bin/env bash
# The keyboard layout switched with the fix under KWin, read back from
# KWin's keyboard interface on the session bus (with gdbus): KWin started
# with the layouts LAYOUTS (us,ru or ru,us) in its settings; a fix of
# "ghbdtn vbh" in mousepad leaves the Russian layout active, the second
# press (the remembered fix given back, as the background program gives
# it) the US one again. Then, with a stand-in for the interface on a bus of
# its own that refuses, answers with errors, or never answers, the fix
# still succeeds, the clipboard is put back and the stand-in's layout is
# never set. With LAYOUTS "us" alone nothing is switched and nothing said.
#     kwin_layout_switch.sh LAYOUTS SORVIKEN KEYS_TOOL ENTRY ARTIFACTS
set -euo pipefail
layouts=$1
test_name="kwin.layout_switch.$layouts"
source "$(dirname "$0")/kwin_session.sh"
command -v dbus-daemon >/dev/null || fail "dbus-daemon is missing: run scripts/setup.sh"
command -v gdbus >/dev/null || fail "gdbus is missing: run scripts/setup.sh"
artifacts=$5
mkdir -p "$artifacts"
sorviken=$(copy_binary "$2")
keys_tool=$(copy_binary "$3")
fake_keyboard=$(copy_binary "$(dirname "$0")/fake_kwin_keyboard.py")
lend_fake_input "$4" "$sorviken"
lend_fake_input "$4" "$keys_tool"

# start_bus NAME: a session bus of its own, its address in bus_address.
start_bus() {
    run_as_user dbus-daemon --session --fork --address="unix:path=$work/run/$1" --print-pid=1 \
        >"$work/$1.pid"
    program_pids+=("$(cat "$work/$1.pid")")
    bus_address=unix:path=$work/run/$1
}
start_bus bus
session_variables+=(DBUS_SESSION_BUS_ADDRESS="$bus_address")
mkdir -p "$work/home/.config"
printf '[Layout]\nLayoutList=%s\nUse=true\n' "$layouts" >"$work/home/.config/kxkbrc"
start_session
hold_keyboard "$keys_tool"
start_program mousepad GDK_BACKEND=wayland mousepad
wait_for_focus mousepad "$program_pid"

keyboard_call() {
    run_as_user gdbus call --session -d org.kde.keyboard -o /Layouts -m "org.kde.KeyboardLayouts.$1" "${@:2}"
}
active_layout_is() { observed=$(keyboard_call getLayout 2>&1) && [ "$observed" = "(uint32 $1,)" ]; }

source "$(dirname "$0")/editor_steps.sh"
source "$(dirname "$0")/layout_steps.sh"

case $layouts in
us,ru) latin=0 russian=1 ;;
ru,us) latin=1 russian=0 ;;
us) latin=0 russian="" ;;
*) fail "no such layouts: $layouts" ;;
esac

if [ -z "$russian" ]; then
    log "one layout only: the fix converts, nothing is switched or said"
    wait_until "the typed text in mousepad" typed 'ghbdtn vbh'
    put_clipboard "буфер"
    select_all
    run_fix 0
    [ -z "$fix_said" ] || fail "with one layout the fix said: $fix_said"
    wait_until "the clipboard to be put back" clipboard_is "буфер"
    wait_until "the fixed text" document_is 'привет мир'
    if keyboard_call getLayout >/dev/null 2>&1; then
        active_layout_is 0 || fail "with one layout the layout moved: $observed"
    fi
    exit 0
fi

# KWin starts on the first layout.
wait_until "KWin's keyboard interface" active_layout_is 0
if [ "$latin" != 0 ]; then
    keyboard_call setLayout "$latin" >/dev/null
    wait_until "the US layout to be active" active_layout_is "$latin"
fi

log "$layouts: the fix into Cyrillic leaves the Russian layout active"
wait_until "the typed text in mousepad" typed 'ghbdtn vbh'
put_clipboard "буфер $layouts"
select_all
run_fix 0
# Before the text is read back, which copies it.
wait_until "the clipboard to be put back" clipboard_is "буфер $layouts"
wait_until "the fixed text" document_is 'привет мир'
wait_until "the Russian layout" active_layout_is "$russian"

log "$layouts: the second press gives back the text and the US layout"
cp "$work/fix.out" "$work/remembered"
fix_input=$work/remembered
select_all
run_fix 0
wait_until "the text given back" document_is 'ghbdtn vbh'
wait_until "the US layout again" active_layout_is "$latin"
fix_input=/dev/null

log "a keyboard interface that refuses, errs or never answers: the fix succeeds"
for mode in refuse error silent; do
    start_bus "fake-$mode"
    : >"$work/calls-$mode"
    start_program "fake-$mode" DBUS_SESSION_BUS_ADDRESS="$bus_address" \
        /usr/bin/python3 "$fake_keyboard" "$mode" "$work/calls-$mode"
    fake_ready() { grep -q ready "$work/fake-$mode.log"; }
    wait_until "the stand-in keyboard interface ($mode)" fake_ready
    wait_until "the typed text in mousepad" typed 'ghbdtn vbh'
    put_clipboard "буфер $mode"
    select_all
    run_fix 0 DBUS_SESSION_BUS_ADDRESS="$bus_address"
    [ -z "$fix_said" ] || fail "with an interface that does $mode the fix said: $fix_said"
    wait_until "the clipboard to be put back" clipboard_is "буфер $mode"
    wait_until "the fixed text" document_is 'привет мир'
    grep -q getLayoutsList "$work/calls-$mode" ||
        fail "the fix never asked the stand-in ($mode) for its layouts"
    case $mode in
    refuse) grep -qE '^setLayout \((uint32 )?1,\)' "$work/calls-$mode" ||
        fail "the fix did not ask the stand-in for the Russian layout: $(cat "$work/calls-$mode")" ;;
    *) ! grep -q setLayout "$work/calls-$mode" || fail "the fix set a layout it could not read ($mode)" ;;
    esac
    active_layout_is "$latin" || fail "KWin's own layout moved: $observed"
done
