#!/usr/bin/env bash
# The tray icon of the background program in a real freedesktop tray
# (trayer), driven with the mouse: the icon docks, even when the tray starts
# after the program; its menu has its seven items; each item does its job.
# Desktops with a tray have a session bus, which Qt asks about trays first:
# the script runs itself under one of its own.
source "$(dirname "$0")/own_session_bus.sh"
source "$(dirname "$0")/harness.sh" "$@"
source "$(dirname "$0")/tray_icon.sh"
start_display
export QT_QPA_PLATFORM=xcb
entry="$XDG_CONFIG_HOME/autostart/${SORVIKEN_APPLICATION_ID:?the application id, set by CTest}.desktop"

log "the background program first, the tray after it, as at a login"
start_background
program_pid=$background_pid
start_tray

source "$(dirname "$0")/tray_menu_steps.sh"
wait_for_icon

log "the menu and its items"
open_menu
cp "$work/menu.png" "$artifacts/tray-menu.png"
log "screenshot $artifacts/tray-menu.png (${menu_width}x${menu_height})"
press_keys Escape
[ "$fix_selection_item" -eq 1 ] # the first item is the hotkey's job, tested with the editors

log "\"Исправить буфер обмена\" converts the clipboard's text in place"
set_clipboard "ghbdtn vbh"
choose $fix_clipboard_item
wait_until "the clipboard to hold the converted text" clipboard_is "привет мир"
set_clipboard "Ghbdtn/ Rfr ltkf? руддщ"
choose $fix_clipboard_item
wait_until "the clipboard to hold the converted sentence" clipboard_is "Привет. Как дела, hello"

log "\"Открыть окно\" shows the designed window"
choose $open_window_item
designed_window_shown() {
    local candidate
    for candidate in $(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null); do
        if [ "$(xdotool getwindowname "$candidate" 2>/dev/null)" = "$caption" ]; then
            window=$candidate
            return 0
        fi
    done
    return 1
}
wait_until "the window with the caption $caption" designed_window_shown
wait_until "openbox to frame the window" frame_extents_known
read_geometry
[ "$outer_width" -eq "$designed_outer_width" ] && [ "$outer_height" -eq "$designed_outer_height" ] ||
    fail "the window measures ${outer_width}x${outer_height}, designed ${designed_outer_width}x${designed_outer_height}"
log "closing the window leaves the program in the background"
wmctrl -i -c "$window"
window_closed() { ! designed_window_shown; }
wait_until "the window to close" window_closed

log "\"Запускать при входе\" writes the autostart entry, a second click removes it"
[ ! -e "$entry" ] || fail "$entry exists before the first click"
choose $autostart_item
entry_written() { [ -s "$entry" ]; }
wait_until "$entry to be written" entry_written
grep -qx 'Type=Application' "$entry" || fail "$entry is no application entry: $(cat "$entry")"
grep -q '^Exec=.* --background$' "$entry" || fail "$entry does not start the background program: $(cat "$entry")"
choose $autostart_item
entry_removed() { [ ! -e "$entry" ]; }
wait_until "$entry to be removed" entry_removed

log "\"Приостановить\" lets the key go, a second click holds it again"
choose $pause_item
paused() { grep -q "paused: the key is let go" "$work/sorviken.log"; }
wait_until "the program to let its key go" paused
choose $pause_item
resumed() { grep -q "resumed: the key is held again" "$work/sorviken.log"; }
wait_until "the program to hold its key again" resumed

log "\"Настройки…\" opens the settings window"
choose $settings_item
settings_window_shown() {
    settings_window=$(xdotool search --onlyvisible --name "^(Settings|Настройки) — " 2>/dev/null | head -n 1) || true
    [ -n "$settings_window" ]
}
wait_until "the settings window to be shown" settings_window_shown
window=$settings_window
screenshot settings-from-tray
settings_pid=$(xdotool getwindowpid "$settings_window")
wmctrl -i -c "$settings_window"
settings_closed() { ! kill -0 "$settings_pid" 2>/dev/null; }
wait_until "the settings window to close" settings_closed

log "\"Выход\" ends the program"
quit_and_expect_end
