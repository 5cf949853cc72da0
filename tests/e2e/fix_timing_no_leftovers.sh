#!/usr/bin/env bash
# Many fixes in a row without a clipboard manager: each leaves a process
# that keeps the clipboard, which must end as soon as the next fix takes the
# clipboard. Afterwards at most one process of ours is left on the display,
# and it serves the clipboard of before, idle between requests. FIX_ROUNDS
# sets how many fixes.
source "$(dirname "$0")/fix_timing_harness.sh" "$@"
rounds=${FIX_ROUNDS:-300}
start_display
start_fake_editor
start_plain_old_clipboard
select_fresh_text "$typed_text"
remember_clipboard

log "$rounds fixes in a row"
# Both ways at once, each fix turns the text back: it alternates.
expected=$fixed_text other=$typed_text
for ((round = 1; round <= rounds; round++)); do
    run_fix --fix-selection
    expect_fix_status 0 "fix $round of $rounds"
    expect_document "$expected" "the document after fix $round"
    swap=$expected expected=$other other=$swap
    select_all
done

at_most_one_of_ours() {
    observed=$(programs_on_display | tr '\n' ' ')
    [ "$(wc -w <<<"$observed")" -le 1 ]
}
wait_until "at most one process of ours to be left on the display" at_most_one_of_ours
expect_clipboard_unchanged "after $rounds fixes"

# The process left waits for requests: over a few seconds of its life it
# uses a small part of them on the processor, where a wait that never
# blocks would use them all.
keeper=$(programs_on_display)
[ -n "$keeper" ] || fail "no process of ours keeps the clipboard"
ticks_per_second=$(getconf CLK_TCK)
# Reads the keeper's processor time and age, in clock ticks.
read_keeper_ticks() {
    local stat fields uptime
    stat=$(cat "/proc/$keeper/stat" 2>/dev/null) || fail "the process that keeps the clipboard ended"
    read -r -a fields <<<"${stat##*) }"
    keeper_cpu=$((fields[11] + fields[12]))
    read -r uptime _ </proc/uptime
    keeper_age=$(( ${uptime%.*} * ticks_per_second - fields[19] ))
}
keeper_is_some_seconds_old() {
    read_keeper_ticks
    [ "$keeper_age" -ge $((3 * ticks_per_second)) ]
}
wait_until "the process that keeps the clipboard to be three seconds old" keeper_is_some_seconds_old
read_keeper_ticks
[ "$keeper_cpu" -le $((keeper_age / 4)) ] ||
    fail "the process that keeps the clipboard used $keeper_cpu of its $keeper_age clock ticks on the processor: it does not wait"
