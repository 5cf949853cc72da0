# The X session that the end-to-end tests and the window's benchmarks run
# in: Xvfb with openbox managing it, each session on its own display (the
# number is picked by Xvfb through -displayfd, so sessions running side by
# side never meet), with a home of its own. Nothing waits a fixed time:
# each wait polls for the condition it needs, up to timeout_seconds.
#
# The script that sources this file sets test_name; it gets work (a
# directory removed at the end by whoever traps EXIT and calls
# stop_daemons), start_daemon, wait_until, start_display, log and fail.

timeout_seconds=${E2E_TIMEOUT:-30}
work=$(mktemp -d "${TMPDIR:-/tmp}/sorviken-e2e.XXXXXX")
daemon_pids=() # Xvfb, openbox, programs: must stay alive while the session runs
session_display=""

log() { printf '== %s: %s\n' "$test_name" "$*"; }

fail() {
    printf 'FAIL %s: %s\n' "$test_name" "$*" >&2
    exit 1
}

for tool in Xvfb openbox xprop; do
    command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/setup.sh"
done

# A process that was to keep running has ended: no point waiting any longer.
check_daemons_alive() {
    local pid
    for pid in "${daemon_pids[@]}"; do
        kill -0 "$pid" 2>/dev/null || fail "process $pid ($(cat "$work/pid-$pid" 2>/dev/null)) has ended"
    done
}

# wait_until DESCRIPTION COMMAND...: polls COMMAND until it succeeds. A
# COMMAND may set "observed" to what it saw, for the message on a timeout.
wait_until() {
    local description=$1
    shift
    observed=""
    local deadline=$((SECONDS + timeout_seconds))
    until "$@"; do
        check_daemons_alive
        if [ "$SECONDS" -ge "$deadline" ]; then
            fail "timed out after ${timeout_seconds}s waiting for $description${observed:+ (last seen: $observed)}"
        fi
        sleep 0.05
    done
}

start_daemon() {
    local name=$1
    shift
    "$@" >"$work/$name.log" 2>&1 &
    daemon_pids+=($!)
    echo "$name" >"$work/pid-$!"
    last_daemon_pid=$!
}

display_reported() { grep -qE '^[0-9]+$' "$work/display" 2>/dev/null; }
server_accepts_clients() { xprop -root _NET_SUPPORTED >/dev/null 2>&1; }
# Properties are read whole and then matched: with pipefail, "xprop | grep -q"
# can fail when grep stops reading early.
window_manager_ready() { [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *"window id"* ]]; }

# stop_daemon PID: stops one daemon before the session ends.
stop_daemon() {
    local kept=() pid
    for pid in "${daemon_pids[@]}"; do
        [ "$pid" = "$1" ] || kept+=("$pid")
    done
    daemon_pids=("${kept[@]}")
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# Stops the daemons, last started first: the programs, then the window
# manager, then the server.
stop_daemons() {
    local i
    for ((i = ${#daemon_pids[@]} - 1; i >= 0; i--)); do
        kill "${daemon_pids[i]}" 2>/dev/null || true
        wait "${daemon_pids[i]}" 2>/dev/null || true
    done
    daemon_pids=()
}

# Starts Xvfb and openbox and waits until openbox manages the screen.
start_display() {
    log "starting Xvfb"
    # -noreset: without it the server resets whenever its last client leaves,
    # and a client connecting just then is turned away.
    start_daemon xvfb Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset 3>"$work/display"
    wait_until "Xvfb to report its display" display_reported
    session_display=":$(cat "$work/display")"
    export DISPLAY=$session_display
    unset XAUTHORITY WAYLAND_DISPLAY
    wait_until "Xvfb to accept clients" server_accepts_clients

    # A home of its own, so neither the window manager nor Qt reads or
    # writes the settings of whoever runs the tests.
    export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
    mkdir -p "$HOME" "$XDG_CONFIG_HOME"
    mkdir -m 700 "$XDG_RUNTIME_DIR"

    # The system's openbox settings, less the animation of minimising: a
    # window restored while that animation still runs loses the focus when
    # it ends.
    sed 's|<animateIconify>yes</animateIconify>|<animateIconify>no</animateIconify>|' \
        /etc/xdg/openbox/rc.xml >"$work/openbox-rc.xml"
    log "starting openbox on $DISPLAY"
    start_daemon openbox openbox --sm-disable --config-file "$work/openbox-rc.xml"
    wait_until "openbox to manage the screen" window_manager_ready
    # openbox announces itself a moment before it handles map requests; a
    # window mapped in that moment would never be shown.
    python3 "$(dirname "${BASH_SOURCE[0]}")/window_manager_manages.py" "$timeout_seconds" ||
        fail "openbox did not take a window mapped after it started"
}
