# Sourced by the compositors' session helpers (sway_session.sh,
# kwin_session.sh): a work folder of its own in /tmp, programs run in the
# session with a clean environment, as nobody when we are root and the
# compositor asks for it (run_as_nobody=1 before sourcing), and ended with
# the session. Offers run_as_user, start_program, copy_binary, wait_until,
# log, fail and skip; the compositor's helper sets compositor_pid and
# compositor_log once it runs, and may define failure_screenshot.

source "$(dirname "${BASH_SOURCE[0]}")/../remove_work.sh"
timeout_seconds=${E2E_TIMEOUT:-30}
program_pids=()
compositor_pid=""
compositor_log=""

log() { printf '== %s: %s\n' "$test_name" "$*"; }

fail() {
    printf 'FAIL %s: %s\n' "$test_name" "$*" >&2
    tail -n 5 "$work"/*.log >&2 2>/dev/null || true
    if [ -n "$compositor_pid" ] && declare -F failure_screenshot >/dev/null; then
        failure_screenshot || true
    fi
    exit 1
}

skip() {
    printf 'SKIP %s: %s\n' "$test_name" "$*"
    exit 77
}

# /tmp itself, not $TMPDIR, which the user we switch to may not enter.
work=$(mktemp -d /tmp/sorviken-wayland-e2e.XXXXXX)
chmod 755 "$work"
mkdir -p "$work/bin" "$work/home" "$work/run" "$work/shots"
chmod 700 "$work/run"
as_user=()
if [ "$(id -u)" -eq 0 ] && [ "${run_as_nobody:-0}" -eq 1 ]; then
    command -v setpriv >/dev/null || skip "running as root, and setpriv is missing to leave root for the compositor"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    chown nobody:nogroup "$work/home" "$work/run" "$work/shots"
fi

stop_session() {
    local pid
    for pid in "${program_pids[@]}" $compositor_pid; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${program_pids[@]}" $compositor_pid; do
        wait "$pid" 2>/dev/null || true
    done
    remove_work "$work"
}
trap stop_session EXIT

# copy_binary PATH: copies a built program where the session's user can
# run it, and prints the copy's path.
copy_binary() {
    install -m 755 "$1" "$work/bin/"
    printf '%s\n' "$work/bin/$(basename "$1")"
}

# The command prefix that runs a program in the session, with a clean
# environment of its own, in the array "prefix"; session_variables are
# the compositor's own.
session_variables=()
session_prefix() {
    prefix=("${as_user[@]}" env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$work/home"
        XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/home/.config"
        XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache"
        WAYLAND_DISPLAY="${session_display:-none}" "${session_variables[@]}"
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
        if [ -n "$compositor_pid" ] && ! kill -0 "$compositor_pid" 2>/dev/null; then
            fail "the compositor ended while waiting for $description: $(tail -n 5 "$compositor_log")"
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            fail "timed out after ${timeout_seconds}s waiting for $description${observed:+ (last seen: $observed)}"
        fi
        sleep 0.05
    done
}

# await_compositor NAME PID LOG SECONDS COMMAND...: waits until COMMAND
# succeeds, once the compositor NAME (process PID, writing to LOG) has
# started; from then on it is the session's compositor. Where it ends
# first, or has not started within SECONDS, the test is skipped with the
# compositor's last words: the lines that match $compositor_errors where
# that is set, else its last lines.
await_compositor() {
    local name=$1 pid=$2 log=$3 limit=$4
    shift 4
    local deadline=$((SECONDS + limit)) ended
    until "$@"; do
        if ! kill -0 "$pid" 2>/dev/null; then
            if [ -n "${compositor_errors:-}" ]; then
                ended=$(grep -m 3 -E "$compositor_errors" "$log")
            else
                ended=$(grep -v '^$' "$log" | tail -n 3)
            fi
            skip "$name cannot start here: $(tr '\n' ' ' <<<"$ended")"
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            kill "$pid" 2>/dev/null || true
            skip "$name did not start within $limit s: $(tail -n 3 "$log" | tr '\n' ' ')"
        fi
        sleep 0.05
    done
    compositor_pid=$pid
    compositor_log=$log
}

# The compositor's socket, once it is there.
find_display() {
    session_display=$(cd "$work/run" && ls wayland-* 2>/dev/null | grep -v '\.lock$' | head -n 1)
    [ -n "$session_display" ]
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
