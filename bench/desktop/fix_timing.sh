#!/usr/bin/env bash
# How long `sorviken --fix-selection` takes in real programs on X11, from
# its start until it ends with the conversion fetched by the program (the
# text is checked in the document afterwards, by a copy): a selection, and
# the words before the caret with nothing selected, each on an idle
# machine and beside twice as many busy loops as cores. Prints the median
# and the worst of ROUNDS runs of each, and how many went wrong.
#
# Usage: bench/desktop/fix_timing.sh [BUILD-DIR] [ROUNDS] [PROGRAM...]
# where PROGRAM is mousepad or libreoffice (its own X11 plug-in), both by
# default.
set -euo pipefail
export LANG=C.UTF-8 LC_ALL=C.UTF-8

build=${1:-build}
rounds=${2:-20}
shift $(($# < 2 ? $# : 2))
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=(mousepad libreoffice)
program=$(readlink -f "$build/src/app/sorviken")
[ -x "$program" ] || { echo "missing $program: build the project first" >&2; exit 2; }

test_name=fix_timing
source "$(dirname "$0")/../../tests/e2e/x_session.sh"
source "$(dirname "$0")/../support/median.sh"
busy_pids=()
stop_load() {
    [ ${#busy_pids[@]} -eq 0 ] || kill "${busy_pids[@]}" 2>/dev/null || true
    busy_pids=()
}
trap 'status=$?; stop_load; stop_daemons; rm -rf "$work"; exit $status' EXIT
export NO_AT_BRIDGE=1 SAL_USE_VCLPLUGIN=gen

now_ns() { date +%s%N; }
keys() { xdotool key --delay 30 "$@"; }
document_text() {
    printf 'marker' | xclip -i -selection clipboard
    keys ctrl+a ctrl+c End
    local text=marker tries=0
    while [ "$text" = marker ] && [ $tries -lt 100 ]; do
        text=$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)
        tries=$((tries + 1))
    done
    printf '%s' "$text"
}

start_program() {
    case $1 in
    mousepad) mousepad >"$work/program.log" 2>&1 & ;;
    libreoffice) HOME="$work/office" libreoffice --norestore --nologo --writer \
        >"$work/program.log" 2>&1 & ;;
    esac
    daemon_pids+=($!)
    local tries=0
    until [[ $(xdotool getactivewindow getwindowname 2>/dev/null || true) == *"$2"* ]]; do
        xdotool key Escape 2>/dev/null || true # a first start's tip of the day
        tries=$((tries + 1))
        [ $tries -lt 600 ] || { echo "$1 did not start" >&2; exit 1; }
        sleep 0.1
    done
    # Focused a moment before it takes typed text.
    until [ "$(keys ctrl+a BackSpace; xdotool type x; document_text)" = x ]; do :; done
}

# one_round KIND: prints the milliseconds of one fix, or "failed".
one_round() {
    keys ctrl+a BackSpace
    local expected
    if [ "$1" = selection ]; then
        xdotool type "vbh ghbdtn"
        keys ctrl+a
        expected="мир привет"
    else
        xdotool type "ok vbh ghbdtn"
        expected="ok мир привет"
    fi
    local start end
    start=$(now_ns)
    if ! "$program" --fix-selection >>"$work/fixes.log" 2>&1; then
        echo failed
        return
    fi
    end=$(now_ns)
    # LibreOffice's autocorrect makes a sentence's first letter a capital.
    local text
    text=$(document_text)
    if [ "${text,,}" != "${expected,,}" ]; then
        echo "failed: $text" >>"$work/fixes.log"
        echo failed
        return
    fi
    echo $(((end - start) / 1000000))
}

report() {
    local name=$1 file=$2 failures
    failures=$(grep -c failed "$file" || true)
    grep -v failed "$file" >"$file.ok" || true
    if [ -s "$file.ok" ]; then
        printf '  %-36s median %5s ms  worst %5s ms  failed %d of %d\n' "$name" \
            "$(median <"$file.ok")" "$(sort -g "$file.ok" | tail -n 1)" "$failures" "$rounds"
    else
        printf '  %-36s failed %d of %d\n' "$name" "$failures" "$rounds"
    fi
}

echo "sorviken --fix-selection, from its start until it ends with the paste fetched; $rounds runs each"
for name in "${programs[@]}"; do
    rm -rf "$work/runtime" # each program on a display of its own
    start_display
    case $name in
    mousepad) start_program mousepad Mousepad ;;
    libreoffice) start_program libreoffice "LibreOffice Writer" ;;
    *) echo "unknown program $name" >&2; exit 2 ;;
    esac
    for load in idle loaded; do
        if [ "$load" = loaded ]; then
            for ((i = 0; i < 2 * $(nproc); i++)); do
                sh -c 'while :; do :; done' &
                busy_pids+=($!)
            done
        fi
        for kind in selection before-caret; do
            : >"$work/times"
            for ((round = 0; round < rounds; round++)); do
                one_round "$kind" >>"$work/times"
            done
            report "$name, $kind, $load" "$work/times"
        done
        stop_load
    done
    xdotool key ctrl+a BackSpace
    stop_daemons
done
