#!/usr/bin/env bash
# The tray's "Исправить буфер обмена" against clipboard owners of every
# pace, driven with the mouse in a real tray (trayer): owners that answer,
# at once or slowly, leave the conversion on the clipboard; an owner that
# never answers holds up nothing but the action, which gives up after its
# limit and leaves the clipboard as it was, while a second start still
# reaches the program and "Выход" still ends it.
#
# Usage: bash tray_clipboard.sh PATH-TO-sorviken ARTIFACTS-DIR, with
# E2E_FAKES_DIR naming the folder of the built fake_clipboard_owner.
source "$(dirname "$0")/own_session_bus.sh"
source "$(dirname "$0")/harness.sh" "$@"
source "$(dirname "$0")/tray_icon.sh"
source "$(dirname "$0")/tray_menu_steps.sh"
fake_owner=${E2E_FAKES_DIR:-}/fake_clipboard_owner
[ -x "$fake_owner" ] || fail "E2E_FAKES_DIR does not hold the built fake_clipboard_owner"
command -v xclip >/dev/null || fail "xclip is missing: run scripts/setup.sh"
selection_owner() { python3 "$(dirname "$0")/selection_owner.py" CLIPBOARD; }
readonly gave_up="the program that owns the clipboard did not answer in 3 s; the clipboard was left as it was"
# Longer than any run of this test: an owner that never answers.
readonly never=3600000

start_display
export QT_QPA_PLATFORM=xcb
start_background
program_pid=$background_pid
start_tray
wait_for_icon

# What the program said about the clipboard since mark_said.
mark_said() { said_mark=$(wc -l <"$work/sorviken.log"); }
said_since_mark() { tail -n +$((said_mark + 1)) "$work/sorviken.log" | grep "clipboard" || true; }
said() {
    observed=$(said_since_mark)
    grep -qF "$1" <<<"$observed"
}

# start_owner NAME OPTIONS...: the fake owner takes the clipboard with
# OPTIONS (fake_clipboard_owner's) and logs to $work/NAME.log; its window
# is left in owner_window.
start_owner() {
    local name=$1
    shift
    : >"$work/$name.log"
    "$fake_owner" "$@" >>"$work/$name.log" 2>&1 &
    clipboard_pids+=($!)
    owner_says_owning() { grep -q "^owning" "$work/$name.log"; }
    wait_until "the fake owner $name to own the clipboard" owner_says_owning
    owner_window=$(selection_owner)
}

log "owners that answer: the clipboard holds the conversion, served by the program"
# Each case: how the clipboard is offered, and the conversion expected.
# Latin-1 (STRING) is all that the third owner offers.
check_answering_owner() {
    local expected=$1
    mark_said
    choose $fix_clipboard_item
    wait_until "the clipboard to hold $(quoted "$expected")" clipboard_is "$expected"
    # The program's own copy, not the owner's: the owner has ended, outbid.
    [ "$(selection_owner)" != "$owner_window" ] || fail "the clipboard still has the owner it was read from"
    # What was fixed, for the log, and nothing else.
    [ "$(said_since_mark)" = "sorviken: the clipboard's text was fixed" ] ||
        fail "the program said: $(said_since_mark)"
}
set_clipboard "ghbdtn vbh"
owner_window=$(selection_owner)
check_answering_owner "привет мир"
start_owner slow --target "UTF8_STRING=Ghbdtn/ Rfr ltkf? руддщ@1500"
check_answering_owner "Привет. Как дела, hello"
start_owner latin1 --target "STRING=ghbdtn $(printf 'caf\xe9')"
check_answering_owner "привет сфаé"

log "an owner that never answers: the program keeps answering, then gives up"
start_owner hung --target "UTF8_STRING=ghbdtn@$never" --target "STRING=ghbdtn@$never"
hung_window=$owner_window
# A second start must be answered while the action still waits. The action
# waits 3 s: on a machine too busy to start the second program within them
# the round proves nothing, and another is tried.
answered_while_waiting=false
for round in 1 2 3; do
    mark_said
    choose $fix_clipboard_item
    second_status=0
    "$program" --background >"$work/second-$round.log" 2>&1 || second_status=$?
    outcome_before_answer=$(said_since_mark)
    [ "$second_status" -eq 0 ] && grep -q "already running" "$work/second-$round.log" ||
        fail "a second start did not reach the program (status $second_status): $(cat "$work/second-$round.log")"
    wait_until "the program to give up on the clipboard's owner" said "$gave_up"
    [ "$(selection_owner)" = "$hung_window" ] || fail "the clipboard was taken from the owner that did not answer"
    if [ -z "$outcome_before_answer" ]; then
        answered_while_waiting=true
        break
    fi
    log "round $round: the action gave up before the second start was answered; again"
done
$answered_while_waiting || fail "a second start was never answered while the action waited"

log "the item works again after giving up"
set_clipboard "ghbdtn"
owner_window=$(selection_owner)
check_answering_owner "привет"

log "\"Выход\" while the action waits ends the program, the clipboard untouched"
start_owner hung-at-exit --target "UTF8_STRING=ghbdtn@$never"
hung_window=$owner_window
choose $fix_clipboard_item
quit_and_expect_end
[ "$(selection_owner)" = "$hung_window" ] || fail "the clipboard was taken from the owner that did not answer"
