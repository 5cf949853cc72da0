# Sourced by the Wayland end-to-end tests: starts sway headless in a folder
# of its own and runs programs under it, as nobody when we are root (sway
# refuses root), with the built binaries copied where that user can read
# them. Offers run_as_user, start_program, wait_until, log, fail and skip.

timeout_seconds=${E2E_TIMEOUT:-30}
program_pids=()
sway_pid=""

log() { printf '== %s: %s\n' "$test_name" "$*"; }

fail() {
    printf 'FAIL %s: %s\n' "$test_name" "$*" >&2
    tail -n 5 "$work"/*.log >&2 2>/dev/null || true
    if [ -n "$sway_pid" ] && [ -n "${artifacts:-}" ]; then
        run_as_user grim "$work/shots/failure.png" 2>/dev/null &&
            cp "$work/shots/failure.png" "$artifacts/$test_name-failure.png"
    fi
    exit 1
}

skip() {
    printf 'SKIP %s: %s\n' "$test_name" "$*"
    exit 77
}

for tool in sway swaymsg wtype wl-copy wl-paste grim python3; do
    command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/setup.sh"
done

# /tmp itself, not $TMPDIR, which the user we switch to may not enter.
work=$(mktemp -d /tmp/sorviken-wayland-e2e.XXXXXX)
chmod 755 "$work"
mkdir -p "$work/bin" "$work/home" "$work/run" "$work/shots"
chmod 700 "$work/run"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    command -v setpriv >/dev/null || skip "running as root, and setpriv is missing to leave root for sway"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    chown nobody:nogroup "$work/home" "$work/run" "$work/shots"
fi

stop_session() {
    local pid
    for pid in "${program_pids[@]}" $sway_pid; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${program_pids[@]}" $sway_pid; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap stop_session EXIT

# copy_binary PATH: copies a built program where the session's user can
# run it, and prints the copy's path.
copy_binary() {
    install -m 755 "$1" "$work/bin/"
    printf '%s\n' "$work/bin/$(basename "$1")"
}

# The command prefix that runs a program in the session, with a clean
# environment of its own, in the array "prefix".
session_prefix() {
    prefix=("${as_user[@]}" env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$work/home"
        XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/home/.config"
        WAYLAND_DISPLAY="${session_display:-none}" SWAYSOCK="${sway_socket:-none}"
        TMPDIR="$work/run" LANG=C.UTF-8 NO_AT_BRIDGE=1)
}

# run_as_user [NAME=VALUE...] COMMAND...: runs a command in the session.
run_as_user() {
    session_prefix
    "${prefix[@]}" "$@"
}

# wait_until DESCRIPTION COMMAND...: polls COMMAND until it succeeds. A
# COMMAND may set "observed" to what it saw, for the message on a timeout.
wait_until() {
    local description=$1
    shift
    observed=""
    local deadline=$((SECONDS + timeout_seconds))
    until "$@"; do
        if [ -n "$sway_pid" ] && ! kill -0 "$sway_pid" 2>/dev/null; then
            fail "sway ended while waiting for $description: $(tail -n 5 "$work/sway.log")"
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            fail "timed out after ${timeout_seconds}s waiting for $description${observed:+ (last seen: $observed)}"
        fi
        sleep 0.05
    done
}

# The compositor's socket and sway's own, once both are there.
find_sockets() {
    session_display=$(cd "$work/run" && ls wayland-[0-9]* 2>/dev/null | grep -v '\.lock$' | head -n 1)
    sway_socket=$(ls "$work"/run/sway-ipc.*.sock 2>/dev/null | head -n 1)
    [ -n "$session_display" ] && [ -n "$sway_socket" ]
}

start_sway() {
    # No XWayland: the tests need none, and its display would be taken from
    # the X servers that other tests start side by side.
    printf 'output HEADLESS-1 resolution 1024x768\nxwayland disable\n' >"$work/sway.conf"
    chmod 644 "$work/sway.conf"
    # sway takes the first free wayland-N of its private runtime folder.
    session_prefix
    "${prefix[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
        sh -c 'unset WAYLAND_DISPLAY SWAYSOCK; exec sway -c "$0"' "$work/sway.conf" \
        >"$work/sway.log" 2>&1 &
    sway_pid=$!
    local deadline=$((SECONDS + 15))
    until find_sockets; do
        if ! kill -0 "$sway_pid" 2>/dev/null; then
            skip "sway cannot start here: $(grep -m 3 -E 'ERROR|error' "$work/sway.log" | tr '\n' ' ')"
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            skip "sway did not start within 15 s: $(tail -n 3 "$work/sway.log" | tr '\n' ' ')"
        fi
        sleep 0.05
    done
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

# start_program NAME COMMAND...: starts a program in the session; its pid
# is in program_pid.
start_program() {
    local name=$1
    shift
    session_prefix
    "${prefix[@]}" "$@" >"$work/$name.log" 2>&1 &
    program_pid=$!
    program_pids+=("$program_pid")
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

screenshot() {
    run_as_user grim "$work/shots/$1.png"
    cp "$work/shots/$1.png" "$artifacts/$1.png"
    log "screenshot $artifacts/$1.png"
}
