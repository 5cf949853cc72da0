#!/usr/bin/env bash
# The hotkey of `sorviken --background` on Wayland, held through the
# desktop's GlobalShortcuts portal: a portal of the test's own
# (portal_stand_in.py) on a session bus of the test's own, and a Wayland
# display that answers no one, so that a fix the key starts fails and says
# so, which shows that it ran.
#     portal_hotkey.sh SORVIKEN ANSWER
# ANSWER is what the portal says (portal_stand_in.py): grant checks the
# calls and their arguments, that only our session's shortcut starts a fix,
# and what is said when the portal ends the session; grant-at-session, that
# a shortcut bound with the session is not asked for again; grant-without-key,
# that a shortcut the desktop holds with no key is said; refuse, cancel and
# refuse-session check that the refusal is said with the way to bind the
# key in the desktop's settings; absent, that a bus without the portal gets
# the compositor's message and no call.
set -euo pipefail

sorviken=$1
answer=$2
test_name=wayland.portal_hotkey.$answer
timeout_seconds=${E2E_TIMEOUT:-30}
here=$(dirname "$0")

log() { printf '== %s: %s\n' "$test_name" "$*"; }
fail() {
    printf 'FAIL %s: %s\n' "$test_name" "$*" >&2
    [ -z "${work:-}" ] || { sed 's/^/   background: /' "$work/background.err" >&2 || true; }
    exit 1
}
skip() {
    printf 'SKIP %s: %s\n' "$test_name" "$*"
    exit 77
}

command -v dbus-daemon >/dev/null || fail "dbus-daemon is missing: run scripts/setup.sh"
command -v gdbus >/dev/null || fail "gdbus is missing: run scripts/setup.sh"
# The stand-in needs GLib's bindings; a python3 of its own early in PATH
# (pyenv, a virtualenv) may lack the system's.
python=""
for candidate in python3 /usr/bin/python3; do
    if "$candidate" -c 'from gi.repository import Gio' 2>/dev/null; then
        python=$candidate
        break
    fi
done
[ -n "$python" ] || skip "no python3 with GObject introspection (python3-gi): run scripts/setup.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/sorviken-portal.XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/run" "$work/home"
: >"$work/background.err"

# wait_until DESCRIPTION COMMAND...: polls COMMAND until it succeeds.
wait_until() {
    local description=$1
    shift
    local deadline=$((SECONDS + timeout_seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "timed out after ${timeout_seconds}s waiting for $description"
        sleep 0.05
    done
}
said() { grep -qF -- "$1" "$work/background.err"; }
called() { grep -qF -- "$1" "$work/calls"; }
running() { kill -0 "$background" 2>/dev/null; }
ended() { ! running; }

dbus-daemon --session --nofork --address="unix:path=$work/run/bus" --print-address=3 \
    3>"$work/bus-address" 2>"$work/dbus.err" &
pids+=($!)
wait_until "the session bus" test -s "$work/bus-address"
export DBUS_SESSION_BUS_ADDRESS
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus-address")

: >"$work/calls"
"$python" "$here/portal_stand_in.py" "$answer" "$work/calls" 2>"$work/portal.err" &
pids+=($!)
wait_until "the stand-in portal" called ready

stand_in() {
    gdbus call --session --dest org.freedesktop.portal.Desktop --object-path /org/sorviken/test \
        --method "org.sorviken.test.StandIn.$1" "${@:2}" >/dev/null
}

# A Wayland session whose display is not there: the fix that a press
# starts says that it cannot reach it.
start_background() {
    env -u DISPLAY -u XDG_SESSION_TYPE -u XDG_CURRENT_DESKTOP \
        HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run" \
        WAYLAND_DISPLAY=wayland-nowhere QT_QPA_PLATFORM=offscreen \
        "$sorviken" --background "$@" >"$work/background.out" 2>>"$work/background.err" &
    background=$!
    pids+=("$background")
}
unreachable="the display wayland-nowhere cannot be reached"
in_settings="bind \`sorviken --fix-selection\` to Pause in the desktop's own shortcut settings instead"

case $answer in
grant-at-session)
    start_background
    wait_until "the key held" said "running in the background: Pause fixes the selection"
    grep -q '^CreateSession handle_token=sorviken_[^ ]* session_handle_token=sorviken shortcuts=fix-selection:Pause$' "$work/calls" ||
        fail "CreateSession was not given both tokens and the shortcut: $(cat "$work/calls")"
    ! called BindShortcuts || fail "the desktop was asked again for a shortcut its session holds"
    ;;
grant-without-key)
    start_background
    wait_until "the key held" said "running in the background: Pause fixes the selection"
    said "the desktop holds the shortcut \"Исправить выделенное\" with no key; give it one in the desktop's shortcut settings" ||
        fail "a shortcut the desktop holds with no key was not said"
    ;;
grant)
    start_background --hotkey Ctrl+Shift+K
    wait_until "the key held" said "running in the background: Ctrl+Shift+K fixes the selection"
    said "the desktop holds the shortcut \"Исправить выделенное\" on the key it calls Press CTRL+SHIFT+k (its shortcut settings change it)" ||
        fail "the key the portal named was not said"
    grep -q '^CreateSession handle_token=sorviken_[^ ]* session_handle_token=sorviken ' "$work/calls" ||
        fail "CreateSession was not called with both tokens: $(cat "$work/calls")"
    called "ours=True id=fix-selection description=Исправить выделенное trigger=CTRL+SHIFT+k" ||
        fail "BindShortcuts did not bind the shortcut in our session: $(cat "$work/calls")"
    session=$(sed -n 's/^BindShortcuts session=\([^ ]*\) .*/\1/p' "$work/calls")

    # Presses of another session's shortcut, and of another shortcut, start
    # no fix. A second start, answered by the first after both arrived
    # (the bus delivers in order), shows that they were seen.
    stand_in Activate /org/freedesktop/portal/desktop/session/1_9/other fix-selection
    stand_in Activate "$session" something-else
    env -u DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$work/run" WAYLAND_DISPLAY=wayland-nowhere \
        QT_QPA_PLATFORM=offscreen "$sorviken" --background --hotkey Ctrl+Shift+K \
        >/dev/null 2>"$work/second.err" || fail "the second start failed: $(cat "$work/second.err")"
    grep -q "already running in the background" "$work/second.err" ||
        fail "the second start did not reach the first: $(cat "$work/second.err")"
    ! said "$unreachable" || fail "a press of another session or another shortcut started a fix"

    stand_in Activate "$session" fix-selection
    wait_until "the fix that the press started" said "$unreachable"
    log "the press started a fix: $(grep -F "$unreachable" "$work/background.err")"

    stand_in CloseSession "$session"
    wait_until "the ended session said" said "ended the session that held Ctrl+Shift+K"
    running || fail "the background program ended with the portal's session; the tray has the actions"
    ;;
refuse | cancel | refuse-session)
    start_background
    wait_until "the background program to end" ended
    status=0
    wait "$background" || status=$?
    [ "$status" -eq 1 ] || fail "without a key or a tray the program ended with status $status, not 1"
    case $answer in
    refuse) expected="the desktop's GlobalShortcuts portal refused to bind the key Pause" ;;
    cancel) expected="the request to bind the key Pause was cancelled" ;;
    refuse-session) expected="the desktop's GlobalShortcuts portal refused to open a session for the key Pause" ;;
    esac
    said "$expected; $in_settings" || fail "the refusal was not said as: $expected; $in_settings"
    said "and this desktop has no tray for the other actions" || fail "the missing tray was not said"
    ;;
absent)
    start_background
    wait_until "the background program to end" ended
    said "a Wayland compositor lends no program a key of the whole session: bind \`sorviken --fix-selection\` to Pause in the compositor's own settings" ||
        fail "the compositor's message was not said"
    ! called CreateSession || fail "a session was asked for from a bus without the portal"
    ;;
*)
    fail "unknown answer $answer"
    ;;
esac
log "passed"
