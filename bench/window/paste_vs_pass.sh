#!/usr/bin/env bash
# The conversion pass in the real window against pasting the same text, in
# a real X session (Xvfb with openbox, as the end-to-end tests run): about
# 10 MB of the benchmarks' mixed text in about 200,000 lines goes onto the
# clipboard through xclip and is pasted with Ctrl+V; then полный транслит
# converts it. Each is timed from the keys or clicks that start it until
# the program, done with it, answers the next keys: it copies the first
# character of the text, and the clipboard is seen to change hands. Each
# round starts the program afresh. Prints the medians and their ratio.
#
# Usage: bench/window/paste_vs_pass.sh [BUILD-DIR] [ROUNDS] [BYTES]
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
rounds=${2:-3}
bytes=${3:-10000000}
program=$build/src/app/sorviken
text_tool=$build/bench/support/bench_mixed_text
filter=$build/src/cli/sorviken-convert
for binary in "$program" "$text_tool" "$filter"; do
    [ -x "$binary" ] || { echo "missing $binary: build the project first" >&2; exit 2; }
done

E2E_TIMEOUT=${E2E_TIMEOUT:-300}
source "$(dirname "$0")/../../tests/e2e/harness.sh" "$program" "$build/artifacts/bench"
source "$(dirname "$0")/../support/median.sh"
test_name=paste_vs_pass

# Lines of 10 to 90 bytes: about 200,000 lines in 10 MB.
"$text_tool" "$bytes" 90 >"$work/text.txt"
size=$(wc -c <"$work/text.txt")
log "text: $size bytes in $(wc -l <"$work/text.txt") lines"
# What the copied first character must be after the paste and after the
# pass, so that neither is timed without having happened.
# The text's first line is not empty.
first_line=$(head -n 1 "$work/text.txt")
pasted_first=${first_line:0:1}
converted_first=$(printf '%s' "$pasted_first" | "$filter" --full)

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Who holds the clipboard: Qt offers MIME types, xclip does not.
clipboard_targets() { xclip -o -selection clipboard -t TARGETS 2>/dev/null || true; }
program_holds_clipboard() { [[ $(clipboard_targets) == *text/plain* ]]; }
xclip_holds_clipboard() {
    local targets
    targets=$(clipboard_targets)
    [ -n "$targets" ] && [[ $targets != *text/plain* ]]
}

# Puts FILE on the clipboard, held by xclip.
hold_clipboard() {
    xclip -quiet -i -selection clipboard <"$1" >>"$work/xclip.log" 2>&1 &
    clipboard_pids+=($!)
    wait_until "xclip to hold the clipboard" xclip_holds_clipboard
}

# Keys that copy the text's first character: the program sends them on only
# when it has done with everything before them.
readonly copy_first_character="key ctrl+Home shift+Right ctrl+c"

# time_until_copied XDOTOOL-ARGUMENTS...: runs them, then the copy, and
# prints the milliseconds until the program holds the clipboard.
time_until_copied() {
    local start
    start=$(now_ms)
    # shellcheck disable=SC2086
    xdotool "$@" $copy_first_character
    wait_until "the program to copy after $*" program_holds_clipboard
    echo $(($(now_ms) - start))
}

: >"$work/paste" ; : >"$work/pass"
start_display
for ((round = 1; round <= rounds; round++)); do
    start_program
    click_text_area
    hold_clipboard "$work/text.txt"
    paste_ms=$(time_until_copied key ctrl+v)
    [ "$(xclip -o -selection clipboard)" = "$pasted_first" ] || fail "the paste did not arrive whole"

    click_all
    read_geometry
    button_x=$((client_x + button_left + button_width / 2))
    button_y=$((client_y + button_top + button_height / 2))
    text_x=$((client_x + 60)) text_y=$((client_y + 10))
    hold_clipboard /dev/null
    pass_ms=$(time_until_copied mousemove "$button_x" "$button_y" click 1 \
        mousemove "$text_x" "$text_y" click 1)
    [ "$(xclip -o -selection clipboard)" = "$converted_first" ] || fail "the pass did not convert"
    log "round $round: paste $paste_ms ms, pass $pass_ms ms"
    echo "$paste_ms" >>"$work/paste"
    echo "$pass_ms" >>"$work/pass"

    stop_daemon "$program_pid"
done

paste=$(median <"$work/paste")
pass=$(median <"$work/pass")
awk -v paste="$paste" -v pass="$pass" -v rounds="$rounds" -v size="$size" 'BEGIN {
    printf "%.1f MB in a real X session, median of %d rounds\n", size / 1e6, rounds
    printf "  paste (xclip, Ctrl+V)        %8.0f ms\n", paste
    printf "  pass (полный транслит)       %8.0f ms\n", pass
    printf "  pass / paste                 %8.2f (goal: at most 1.00)\n", pass / paste
}'
