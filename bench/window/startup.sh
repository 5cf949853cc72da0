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
program=$build/src/app/sorviken
bare=$build/bench/window/bench_bare_editor
for binary in "$program" "$bare"; do
    [ -x "$binary" ] || { echo "missing $binary: build the project first" >&2; exit 2; }
done

test_name=startup
source "$(dirname "$0")/../../tests/e2e/x_session.sh"
trap 'status=$?; stop_daemons; rm -rf "$work"; exit $status' EXIT
start_display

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

source "$(dirname "$0")/../support/median.sh"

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
