#!/usr/bin/env bash
# In xterm, whose Ctrl+Shift+V pastes nothing, the terminal's selection is
# converted into both the clipboard and PRIMARY, and the message names the
# key that pastes there, Shift+Insert; pressed, it pastes the conversion.
source "$(dirname "$0")/harness.sh" "$@"
source "$(dirname "$0")/clipboard_steps.sh"
command -v xterm >/dev/null || fail "xterm is missing: run scripts/setup.sh"
start_display

typed="$work/typed"
log "starting xterm with a line of mistyped text, and cat reading what is pasted"
start_daemon xterm xterm -xrm 'XTerm*selectToClipboard: false' -e sh -c \
    "printf 'ghbdtn vbh\n'; stty -echo; cat >'$typed'"
program_pid=$last_daemon_pid
wait_until "xterm's window to be shown" find_window
wait_until "xterm's window to get the focus" window_is_active
select_xterm_first_line

run_fix 0 --fix-selection
[[ $fix_said == *"Shift+Insert"* ]] || fail "in xterm, sorviken said: $fix_said"
clipboard_is $'привет мир\n' || fail "the clipboard holds $(quoted "$(clipboard_text)"), expected привет мир"
primary_is $'привет мир\n' || fail "PRIMARY holds $(quoted "$observed"), expected привет мир"

log "Shift+Insert pastes the conversion, line break and all"
press_keys shift+Insert
typed_is() { observed=$(cat "$typed" 2>/dev/null; echo .); [ "$observed" = $'привет мир\n.' ]; }
wait_until "the pasted line to reach cat" typed_is
