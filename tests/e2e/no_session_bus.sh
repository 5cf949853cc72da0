#!/usr/bin/env bash
# The background program in an X session without a session bus: it starts
# none (no dbus-daemon of its own, nothing under ~/.dbus), and its icon
# docks in the tray through XEmbed, which needs no bus.
source "$(dirname "$0")/harness.sh" "$@"
source "$(dirname "$0")/tray_icon.sh"
unset DBUS_SESSION_BUS_ADDRESS
# Without dbus-launch no D-Bus client can start a bus, and the check below
# would hold whatever the program did.
command -v dbus-launch >/dev/null || {
    echo "SKIP $test_name: dbus-launch (dbus-x11) is missing, so no bus could be started anyway"
    exit 77
}
start_display
export QT_QPA_PLATFORM=xcb
start_tray

# The buses started for this session's home: a started one carries the
# environment of the program that asked for it.
buses_of_this_home() {
    local pid
    for pid in $(pgrep -x dbus-daemon); do
        if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "HOME=$HOME"; then
            echo "$pid"
        fi
    done
}
no_bus_started() {
    local started
    started=$(buses_of_this_home)
    [ -z "$started" ] && [ ! -e "$HOME/.dbus" ] && return 0
    # Whatever it started is stopped with the session.
    for pid in $started; do daemon_pids+=("$pid") && echo dbus-daemon >"$work/pid-$pid"; done
    fail "a session bus was started: dbus-daemon $started${started:+, }$(ls -d "$HOME/.dbus" 2>/dev/null)"
}

log "the background program without a session bus"
start_daemon sorviken "$program" --background
program_pid=$last_daemon_pid
background_ready() { grep -q "running in the background" "$work/sorviken.log"; }
wait_until "the background program to start" background_ready
wait_until "the icon to dock in the tray" icon_docked
log "icon $icon docked"
no_bus_started

log "and none is left once it has ended"
stop_daemon "$program_pid"
no_bus_started
