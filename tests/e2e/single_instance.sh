#!/usr/bin/env bash
# Several `sorviken --background` started at the same instant, round after
# round: exactly one keeps running, every other one reaches it and ends, and
# the socket of the one that runs stays in place. Each round ends the
# winner with SIGTERM, which leaves its socket behind for the next round.
# A later start with another --hotkey says that its key was not applied.
source "$(dirname "$0")/harness.sh" "$@"
start_display
export QT_QPA_PLATFORM=xcb
readonly rounds=${SINGLE_INSTANCE_ROUNDS:-6} contenders=4

ended() { ! kill -0 "$1" 2>/dev/null; }
all_but_one_ended() {
    local pid running=()
    for pid in "${pids[@]}"; do ended "$pid" || running+=("$pid"); done
    observed="${#running[@]} still running: ${running[*]}"
    [ "${#running[@]}" -le 1 ]
}

for ((round = 1; round <= rounds; round++)); do
    log "round $round: $contenders starts at once"
    pids=()
    for ((i = 0; i < contenders; i++)); do
        "$program" --background >"$work/round-$round-$i.log" 2>&1 &
        pids+=($!)
        echo "$i" >"$work/index-$!"
    done
    wait_until "all but one of the starts to end" all_but_one_ended
    winner=""
    for pid in "${pids[@]}"; do
        i=$(cat "$work/index-$pid")
        if ended "$pid"; then
            status=0
            wait "$pid" || status=$?
            [ "$status" -eq 0 ] || fail "round $round: start $i ended with $status: $(cat "$work/round-$round-$i.log")"
            grep -q "already running in the background with the hotkey Pause; its window is shown" \
                "$work/round-$round-$i.log" ||
                fail "round $round: start $i did not reach the running one: $(cat "$work/round-$round-$i.log")"
        else
            winner=$pid
            daemon_pids+=("$pid")
            echo "sorviken --background, round $round" >"$work/pid-$pid"
            winner_log="$work/round-$round-$i.log"
        fi
    done
    [ -n "$winner" ] || fail "round $round: no start kept running"
    winner_ready() { grep -q "running in the background: Pause" "$winner_log"; }
    wait_until "the one that runs to hold its hotkey" winner_ready

    log "round $round: a later start with another hotkey is told it was not applied"
    status=0
    "$program" --background --hotkey Ctrl+Shift+K >"$work/later.log" 2>&1 || status=$?
    [ "$status" -eq 1 ] || fail "round $round: a later start with another hotkey ended with $status"
    grep -q "already running in the background with the hotkey Pause; --hotkey Ctrl+Shift+K was not applied" \
        "$work/later.log" || fail "round $round: the later start said: $(cat "$work/later.log")"
    ended "$winner" && fail "round $round: the running one ended when a later start reached it"

    stop_daemon "$winner"
done
