#!/usr/bin/env bash
# `sorviken --fix-selection` under GNOME on Wayland, against a stand-in for
# the GNOME Shell extension on a session bus of the test's own: the
# direction it asks for, the exit status and message for each way the
# extension's fix can end, and what it says where the extension is not
# running. No GNOME Shell is needed (fix_selection.sh runs the real one).
#
#   platform_answers.sh SORVIKEN
set -euo pipefail

sorviken=$1
here=$(cd "$(dirname "$0")" && pwd)
for tool in dbus-daemon gjs stdbuf; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing: run scripts/setup.sh"; exit 77; }
done

work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# wait_for DESCRIPTION COMMAND...: polls COMMAND, for up to 30 s.
wait_for() {
    local description=$1 deadline=$((SECONDS + 30))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "timed out waiting for $description"
        sleep 0.05
    done
}

mkdir -m 700 "$work/run"
dbus-daemon --session --nofork --address="unix:path=$work/run/bus" >"$work/bus.log" 2>&1 &
pids+=($!)
wait_for "the session bus" test -S "$work/run/bus"

# A GNOME session on Wayland whose compositor is not there to offer data
# control: the fix goes to the extension.
in_session=(env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work/run"
    DBUS_SESSION_BUS_ADDRESS="unix:path=$work/run/bus" XDG_CURRENT_DESKTOP=ubuntu:GNOME
    XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=wayland-none LANG=C.UTF-8)

# fix EXPECTED_STATUS [OPTIONS]: runs the command; its errors in $work/fix.err.
fix() {
    local expected=$1 status=0
    shift
    "${in_session[@]}" "$sorviken" --fix-selection "$@" >"$work/fix.out" 2>"$work/fix.err" || status=$?
    [ "$status" -eq "$expected" ] ||
        fail "--fix-selection $* ended with $status, not $expected: $(cat "$work/fix.err")"
    [ ! -s "$work/fix.out" ] || fail "--fix-selection $* wrote to standard output: $(cat "$work/fix.out")"
}

fix 1
grep -q 'gnome-extensions enable sorviken@sorviken.org`, then log out and in' "$work/fix.err" ||
    fail "without the extension, the command does not say how to enable it: $(cat "$work/fix.err")"

extension=""
start_extension() {
    [ -z "$extension" ] || { kill "$extension"; wait "$extension" 2>/dev/null || true; }
    : >"$work/extension.out"
    "${in_session[@]}" stdbuf -oL gjs -m "$here/fake_extension.js" "$1" "$2" >"$work/extension.out" 2>&1 &
    extension=$!
    pids+=("$extension")
    wait_for "the stand-in extension" grep -qx ready "$work/extension.out"
}

# The extension's outcome, its message, and the command's status.
while read -r outcome status message; do
    start_extension "$outcome" "$message"
    fix "$status"
    if [ -n "$message" ]; then
        [ "$(cat "$work/fix.err")" = "sorviken: $message" ] ||
            fail "for $outcome the command said: $(cat "$work/fix.err")"
    fi
done <<'CASES'
replaced 0
left-on-clipboard 0 the focused window is a terminal (kgx): paste it with Ctrl+Shift+V
nothing-selected 1 nothing is selected
failed 1 no window has the keyboard focus
CASES

start_extension something-new ""
fix 1
grep -q "outcome this program does not know" "$work/fix.err" ||
    fail "an unknown outcome was taken for: $(cat "$work/fix.err")"

# The direction asked for, as the extension names it.
start_extension replaced ""
fix 0
fix 0 --eng-rus
fix 0 --rus-eng
fix 0 --full
asked=$(grep -vx ready "$work/extension.out" | tr '\n' ' ')
[ "$asked" = "auto eng-rus rus-eng full " ] || fail "the extension was asked for: $asked"

# GNOME is one of the desktops named, in any place of the list; another
# desktop's Wayland session is no business of the extension's.
while read -r desktops asks; do
        before=$(grep -cvx ready "$work/extension.out" || true)
    status=0
    "${in_session[@]}" XDG_CURRENT_DESKTOP="$desktops" "$sorviken" --fix-selection \
        >/dev/null 2>"$work/fix.err" || status=$?
    after=$(grep -cvx ready "$work/extension.out" || true)
    if [ "$asks" = yes ]; then
        [ "$status" -eq 0 ] && [ "$after" -gt "$before" ] ||
            fail "under $desktops the extension was not asked: $(cat "$work/fix.err")"
    else
        [ "$status" -eq 1 ] && [ "$after" -eq "$before" ] ||
            fail "under $desktops the extension was asked, or the command ended with $status"
    fi
done <<'DESKTOPS'
GNOME yes
GNOME-Classic:GNOME yes
KDE no
sway no
GNOME-Flashback no
DESKTOPS
echo "passed"
