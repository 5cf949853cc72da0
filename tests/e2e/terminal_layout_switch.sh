#!/usr/bin/env bash
# In a terminal the conversion is left on the clipboard, and the layout is
# switched too: xterm with the layouts us,ru and the US one active, its
# line "ghbdtn vbh" selected; after the fix the key of A, sent by its
# keycode, reaches the program as ф, on the Russian layout.
source "$(dirname "$0")/harness.sh" "$@"
source "$(dirname "$0")/clipboard_steps.sh"
command -v xterm >/dev/null || fail "xterm is missing: run scripts/setup.sh"
command -v setxkbmap >/dev/null || fail "setxkbmap is missing: run scripts/setup.sh --tests"
start_display

keyboard() { python3 "$(dirname "$0")/xkb_keyboard.py" "$@"; }
group_is() { observed=$(keyboard group) && [ "$observed" = "$1" ]; }
setxkbmap -layout us,ru
layouts_are() { observed=$(setxkbmap -query | awk '/^layout:/ { print $2 }'); [ "$observed" = us,ru ]; }
wait_until "the layouts us,ru" layouts_are
keyboard lock 0
wait_until "the US layout" group_is 0

typed="$work/typed"
start_daemon xterm xterm -xrm 'XTerm*selectToClipboard: false' -e sh -c \
    "printf 'ghbdtn vbh\n'; stty -echo -icanon; cat >'$typed'"
program_pid=$last_daemon_pid
wait_until "xterm's window to be shown" find_window
wait_until "xterm's window to get the focus" window_is_active
select_xterm_first_line

run_fix 0 --fix-selection
[[ $fix_said == *"left on the clipboard"* ]] || fail "in xterm, sorviken said: $fix_said"
clipboard_is $'привет мир\n' || fail "the clipboard holds $(quoted "$(clipboard_text)"), expected привет мир"
wait_until "the Russian layout after the fix in the terminal" group_is 1

log "the key of A, by its keycode, types ф in the terminal"
keyboard press 38
typed_is() { observed=$(cat "$typed" 2>/dev/null; echo .); [ "$observed" = "ф." ]; }
wait_until "the key to reach cat as ф" typed_is
