#!/usr/bin/env bash
# The settings window driven with the keyboard, as a person would: a new
# hotkey pressed into it, start on login and the notification ticked, saved
# with Return. The running background program takes the new key at once,
# it fixes the selection in a real editor and a notification says what was
# converted; the key survives a restart of the background program, whose
# autostart entry has no options. A program listed in the settings file
# gets nothing from the key, and another one still does. --pause lets the
# key go, and --resume holds it again.
source "$(dirname "$0")/own_session_bus.sh"
source "$(dirname "$0")/editor_harness.sh" "$@"
# Debian's own Python, which python3-gi is for, whatever else is first on
# the PATH.
readonly debian_python=/usr/bin/python3
"$debian_python" -c 'from gi.repository import Gio' 2>/dev/null ||
    fail "python3-gi is missing: run scripts/setup.sh"
start_editor_session
editor_window=$window
readonly app_id=${SORVIKEN_APPLICATION_ID:?}
readonly settings_file="$XDG_CONFIG_HOME/$app_id/settings.conf"
readonly entry="$XDG_CONFIG_HOME/autostart/$app_id.desktop"
readonly notices="$work/notices"
: >"$notices"

start_daemon notifications "$debian_python" "$(dirname "$0")/notification_service.py" "$notices"
notification_service_ready() { grep -q ready "$work/notifications.log"; }
wait_until "the stand-in notification service to own its name" notification_service_ready

start_background
fixes_logged() { observed=$(grep -cE "$fix_statuses" "$work/sorviken.log"); [ "$observed" -ge "$1" ]; }

log "the settings window: Ctrl+Shift+K pressed, start on login and notifications ticked"
"$program" --settings >"$work/settings.log" 2>&1 &
settings_pid=$!
clipboard_pids+=("$settings_pid") # ended with the session if the test fails
settings_shown() {
    settings_window=$(xdotool search --onlyvisible --pid "$settings_pid" 2>/dev/null | head -n 1) || true
    [ -n "$settings_window" ]
}
wait_until "the settings window to be shown" settings_shown
settings_focused() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$settings_window" ]; }
wait_until "the settings window to get the focus" settings_focused
press_keys ctrl+shift+k
screenshot settings-window
# From the key on: the direction, the layout switch, start on login, the
# notification; Return saves and closes.
press_keys Tab Tab space Tab space Return
settings_closed() { ! kill -0 "$settings_pid" 2>/dev/null; }
wait_until "the settings window to close once saved" settings_closed
status=0
wait "$settings_pid" || status=$?
[ "$status" -eq 0 ] || fail "the settings window ended with $status: $(cat "$work/settings.log")"
grep -qx "hotkey=Ctrl+Shift+K" "$settings_file" || fail "the settings file holds: $(cat "$settings_file")"
grep -qx "notify=true" "$settings_file" || fail "the settings file holds: $(cat "$settings_file")"
exec_line=$(grep '^Exec=' "$entry") || fail "no autostart entry was written at $entry"
[[ $exec_line == *" --background" && $exec_line != *" --"*" --"* ]] ||
    fail "the autostart entry runs $exec_line, expected the program with --background alone"

key_applied() { grep -q "settings applied: Ctrl+Shift+K fixes the selection" "$work/sorviken.log"; }
wait_until "the background program to take the new key" key_applied

log "the new key fixes the selection in $editor, and a notification says what it converted"
window=$editor_window
xdotool windowactivate --sync "$window" 2>/dev/null || true
wait_until "$editor's window to get the focus back" window_is_active
type_fresh_text "ghbdtn vbh"
press_keys ctrl+a
remember_clipboard
press_keys ctrl+shift+k
wait_until "the new key to fix the selection" fixes_logged 1
expect_clipboard_unchanged "after the new key"
expect_text "привет мир" "$editor after the new key"
# Its title in the session's language.
case "${LANG:-}" in
ru_*) notice_title="Выделенное исправлено" ;;
*) notice_title="The selection was fixed" ;;
esac
notified() { observed=$(cat "$notices"); grep -qx "$notice_title	ghbdtn vbh → привет мир" "$notices"; }
wait_until "a notification of the fix" notified

log "--pause lets the key go, --resume holds it again"
# Let go for real: another client can grab it while paused, and not once it is held.
key_free() { observed=$("$debian_python" "$(dirname "$0")/key_grab_free.py" ctrl+shift+k 2>&1); }
key_held() { ! key_free; }
key_held || fail "Ctrl+Shift+K is not held before the pause: $observed"
run_fix 0 --pause
paused() { grep -q "paused: the key is let go" "$work/sorviken.log"; }
wait_until "the background program to let its key go" paused
wait_until "Ctrl+Shift+K to be free for other programs" key_free
run_fix 0 --resume
resumed() { grep -q "resumed: the key is held again" "$work/sorviken.log"; }
wait_until "the background program to hold its key again" resumed
wait_until "Ctrl+Shift+K to be held again" key_held

log "after a restart of the background program the key is still Ctrl+Shift+K"
stop_daemon "$background_pid"
mv "$work/sorviken.log" "$work/sorviken-before-restart.log"
start_background
restarted_with_key() {
    observed=$(cat "$work/sorviken.log")
    grep -q "running in the background: Ctrl+Shift+K fixes the selection" "$work/sorviken.log"
}
wait_until "the restarted background program to hold Ctrl+Shift+K" restarted_with_key
press_keys ctrl+a
press_keys ctrl+shift+k
wait_until "the key to fix the selection after the restart" fixes_logged 1
expect_text "ghbdtn vbh" "$editor after the restart"

log "an excluded program: the key does nothing in $editor"
sed -i '/^excluded-programs=/d; s/^\[General\]$/[General]\nexcluded-programs='"$editor"'/' "$settings_file"
excluded_logged() { grep -qi "the key does nothing in the focused program ($editor)" "$work/sorviken.log"; }
press_keys ctrl+a
press_keys ctrl+shift+k
wait_until "the key to do nothing in $editor" excluded_logged
expect_text "ghbdtn vbh" "$editor, where the key does nothing"

log "and still works in another program"
other=featherpad
[ "$editor" = featherpad ] && other=mousepad
command -v "$other" >/dev/null || fail "$other is missing: run scripts/setup.sh"
start_daemon "$other" "$other"
program_pid=$last_daemon_pid
wait_until "$other's window to be shown" find_window
wait_until "$other's window to get the focus" window_is_active
type_text "ghbdtn"
press_keys ctrl+a
press_keys ctrl+shift+k
wait_until "the key to fix the selection in $other" fixes_logged 2
expect_text "привет" "$other, where the key still works"
log "passed"
