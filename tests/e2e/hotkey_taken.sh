#!/usr/bin/env bash
# A key that another program holds already: the background program says so
# and suggests a key that is free, never the taken one; with every usual
# key taken it suggests none.
source "$(dirname "$0")/harness.sh" "$@"
start_display
export QT_QPA_PLATFORM=xcb
readonly debian_python=/usr/bin/python3
hold_key() {
    holder_log="$work/holder-$1.log"
    start_daemon "holder-$1" "$debian_python" "$(dirname "$0")/key_grab_free.py" --hold "$1"
    holding() { grep -q holding "$holder_log"; }
    wait_until "another program to hold $1" holding
}

log "Ctrl+Shift+K held by another program: Pause is suggested"
hold_key ctrl+shift+k
run_taken() {
    status=0
    said=$(timeout 60 "$program" --background --hotkey "$1" 2>&1) || status=$?
    [ "$status" -eq 1 ] || fail "--hotkey $1 held elsewhere ended with $status: $said"
}
run_taken Ctrl+Shift+K
[[ $said == *"the key Ctrl+Shift+K is taken by another program already"* ]] || fail "it said: $said"
[[ $said == *'e.g. --hotkey "Pause", which is free'* ]] || fail "it suggested no free key: $said"

log "Pause held as well: the next free key is suggested, never a taken one"
hold_key Pause
run_taken Pause
[[ $said == *"the key Pause is taken"* ]] || fail "it said: $said"
[[ $said == *'e.g. --hotkey "Ctrl+Alt+K", which is free'* ]] || fail "it said: $said"

log "every usual key taken: none is suggested"
for key in ctrl+alt+k meta+k ctrl+shift+F12 Scroll_Lock ctrl+alt+F12; do
    hold_key "$key"
done
run_taken Ctrl+Shift+K
[[ $said == *"none of the usual keys is free either"* ]] || fail "it said: $said"
[[ $said != *"which is free"* ]] || fail "it suggested a taken key: $said"
log "passed"
