# Sourced by the Wayland end-to-end tests: starts sway headless in a folder
# of its own and runs programs under it, as nobody when we are root (sway
# refuses root), with the built binaries copied where that user can read
# them. Offers what wayland_session.sh does, and start_session_bus,
# start_session, hold_keyboard, wait_for_focus, type_text and screenshot.

run_as_nobody=1
source "$(dirname "${BASH_SOURCE[0]}")/wayland_session.sh"

for tool in sway swaymsg wtype wl-copy wl-paste grim python3; do
    command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/setup.sh"
done

failure_screenshot() {
    [ -n "${artifacts:-}" ] || return 0
    run_as_user grim "$work/shots/failure.png" 2>/dev/null &&
        cp "$work/shots/failure.png" "$artifacts/$test_name-failure.png"
}

# sway's own socket, beside the compositor's.
find_sockets() {
    find_display || return 1
    sway_socket=$(ls "$work"/run/sway-ipc.*.sock 2>/dev/null | head -n 1)
    [ -n "$sway_socket" ] && session_variables=(SWAYSOCK="$sway_socket")
}

# start_session_bus: a session bus of the session's own, before
# start_session, which then starts swaybar with a tray (a StatusNotifierItem
# host and watcher) on it.
session_bus=""
start_session_bus() {
    command -v dbus-daemon >/dev/null || fail "dbus-daemon is missing: run scripts/setup.sh"
    session_bus=unix:path=$work/run/bus
    "${as_user[@]}" dbus-daemon --session --fork --address="$session_bus" --print-pid=1 \
        >"$work/bus.pid"
    program_pids+=("$(cat "$work/bus.pid")")
    session_variables+=(DBUS_SESSION_BUS_ADDRESS="$session_bus")
}

start_session() {
    printf 'output HEADLESS-1 resolution 1024x768\n' >"$work/sway.conf"
    if [ -n "$session_bus" ]; then
        printf 'bar {\n    tray_output *\n}\n' >>"$work/sway.conf"
    fi
    chmod 644 "$work/sway.conf"
    # sway takes the first free wayland-N of its private runtime folder.
    session_prefix
    "${prefix[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
        sh -c 'unset WAYLAND_DISPLAY; exec sway -c "$0"' "$work/sway.conf" \
        >"$work/sway.log" 2>&1 &
    compositor_errors='ERROR|error' await_compositor sway $! "$work/sway.log" 15 find_sockets
    wait_until "sway to answer" run_as_user swaymsg -t get_version >/dev/null
    log "sway runs on $session_display"
}

# hold_keyboard KEYS_TOOL: gives the seat a keyboard for the whole session,
# as a real one has; keyboards that come and go make programs miss keys.
hold_keyboard() {
    start_program keyboard "$1" --hold
    has_keyboard() { run_as_user swaymsg -t get_inputs | grep -q '"type": "keyboard"'; }
    wait_until "the seat to have a keyboard" has_keyboard
}

# The app id of the focused window, if it belongs to the process $1.
focused_app_id_of() {
    run_as_user swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("focused") and node.get("pid") == int(sys.argv[1]):
        print(node.get("app_id") or "")
        return True
    return any(walk(child) for child in node.get("nodes", []) + node.get("floating_nodes", []))
sys.exit(0 if walk(json.load(sys.stdin)) else 1)' "$1"
}

# wait_for_focus NAME PID: waits until the program's window has the focus,
# and keeps its app id in focused_app_id.
wait_for_focus() {
    has_focus() { observed=$(focused_app_id_of "$1") || return 1; }
    wait_until "$1 to have the focus" has_focus "$2"
    focused_app_id=$observed
    log "$1 has the focus as $focused_app_id"
}

# wtype types the text; its first key is lost, so a Shift alone goes first.
type_text() { run_as_user wtype -M shift -m shift -- "$1"; }

screenshot() {
    run_as_user grim "$work/shots/$1.png"
    cp "$work/shots/$1.png" "$artifacts/$1.png"
    log "screenshot $artifacts/$1.png"
}
