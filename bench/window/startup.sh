#!/usr/bin/env bash
# Start-up of the window against a bare Qt program with one QPlainTextEdit:
# each is started in turn under its own Xvfb with openbox, and timed from
# the start of the process until its window is mapped and visible. Prints
# the medians and their ratio.
#
# Usage: bench/window/startup.sh [BUILD-DIR] [ROUNDS]
set -euo pipefail
export LANG=C.UTF-8 LC_ALL=C.UTF-8

build=${1:-build}
rounds=${2:-15}
program=$build/src/window/sorviken
bare=$build/bench/window/bench_bare_editor
for binary in "$program" "$bare"; do
    [ -x "$binary" ] || { echo "missing $binary: build the project first" >&2; exit 2; }
done

work=$(mktemp -d)
pids=()
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
until [ -s "$work/display" ]; do sleep 0.01; done
export DISPLAY=":$(head -n1 "$work/display")"
export XDG_RUNTIME_DIR=$work
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do sleep 0.01; done

now_ns() { date +%s%N; }

# Milliseconds from the start of the process until its window is visible.
time_to_window() {
    local start pid
    start=$(now_ns)
    "$1" >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do :; done
    local elapsed=$(( ($(now_ns) - start) / 1000 ))
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$elapsed"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

: >"$work/sorviken" ; : >"$work/bare"
for ((round = 0; round < rounds; round++)); do
    time_to_window "$program" >>"$work/sorviken"
    time_to_window "$bare" >>"$work/bare"
done
ours=$(median <"$work/sorviken")
theirs=$(median <"$work/bare")
awk -v ours="$ours" -v theirs="$theirs" -v rounds="$rounds" 'BEGIN {
    printf "start-up until the window is visible, median of %d runs each\n", rounds
    printf "  sorviken            %8.1f ms\n", ours / 1000
    printf "  bare QPlainTextEdit %8.1f ms\n", theirs / 1000
    printf "  ratio               %8.2f\n", ours / theirs
}'
