#!/usr/bin/env bash
# A terminal is known by its WM_CLASS however long its instance name: xterm
# started with a name of 1,200 characters still gets no Ctrl+C (which would
# interrupt the program in it), and its selection is converted onto the
# clipboard, while the program in it goes on running.
source "$(dirname "$0")/harness.sh" "$@"
source "$(dirname "$0")/clipboard_steps.sh"
command -v xterm >/dev/null || fail "xterm is missing: run scripts/setup.sh"
start_display

long_name=$(printf 'notes%.0s' {1..240})
typed="$work/typed"
log "starting xterm named with ${#long_name} characters, and cat reading what is typed"
start_daemon xterm xterm -name "$long_name" -xrm '*selectToClipboard: false' -e sh -c \
    "printf 'ghbdtn vbh\n'; stty -echo; cat >'$typed'; echo ended >'$work/cat-ended'"
program_pid=$last_daemon_pid
wait_until "xterm's window to be shown" find_window
wait_until "xterm's window to get the focus" window_is_active
class_is_long() { [[ $(xprop -id "$window" WM_CLASS) == *"\"$long_name\", \"XTerm\""* ]]; }
wait_until "xterm to set its long WM_CLASS" class_is_long
select_xterm_first_line

run_fix 0 --fix-selection
[[ $fix_said == *"terminal"* ]] || fail "xterm was not taken for a terminal; sorviken said: $fix_said"
clipboard_is $'привет мир\n' || fail "the clipboard holds $(quoted "$(clipboard_text)"), expected привет мир"

log "cat still runs: a line typed reaches it"
xdotool type --delay 30 "still here"
press_keys Return
typed_is() { observed=$(cat "$typed" 2>/dev/null; echo .); [ "$observed" = $'still here\n.' ]; }
wait_until "the typed line to reach cat" typed_is
[ ! -e "$work/cat-ended" ] || fail "cat ended: xterm got Ctrl+C"
