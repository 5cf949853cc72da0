#!/usr/bin/env bash
# The GNOME Shell extension's clipboard keeper (sorviken-shell-clipboard) on
# an X display of its own, as it runs on the shell's Xwayland, talked to as
# the extension talks to it, line by line:
#   - it sets the clipboard aside in every target, serves the conversion,
#     and counts as the paste only a fetch after it was told the paste key
#     is next: a clipboard watcher's fetch of every new clipboard, as the
#     shell's own copy for keeping is, comes before and does not count;
#   - the clipboard comes back in every target, again when asked once a
#     watcher re-set its copy over it, and is kept alive until another
#     program takes the clipboard;
#   - where another program takes the clipboard before the paste's fetch,
#     it says so and puts the clipboard back only when told;
#   - the end of its input halfway puts the clipboard back too;
#   - told to leave, it leaves the clipboard untouched;
#   - with no display, it says so and ends, touching nothing.
#
#   shell_clipboard.sh PATH-TO-sorviken-shell-clipboard ARTIFACTS
source "$(dirname "$0")/../fix_timing_harness.sh" "$@"
keeper=$program_path
selection_owner() { python3 "$e2e_dir/selection_owner.py" CLIPBOARD; }

start_display

# start_keeper: the keeper, its input on descriptor 5 and its output on 6.
start_keeper() {
    rm -f "$work/keeper.in" "$work/keeper.out"
    mkfifo "$work/keeper.in" "$work/keeper.out"
    "$keeper" <"$work/keeper.in" >"$work/keeper.out" 2>>"$work/keeper.log" &
    keeper_pid=$!
    clipboard_pids+=("$keeper_pid")
    exec 5>"$work/keeper.in" 6<"$work/keeper.out"
}

# keeper_says LINE: the keeper's next line is LINE, within E2E_TIMEOUT.
keeper_says() {
    local said
    IFS= read -r -t "$timeout_seconds" said <&6 || fail "the keeper said nothing where it should say '$1'"
    [ "$said" = "$1" ] || fail "the keeper said '$said', not '$1'"
}

keeper_serves() {
    printf 'serve %d\n%s' "$(printf '%s' "$1" | wc -c)" "$1" >&5
    keeper_says owned
}

keeper_gone() { ! kill -0 "$keeper_pid" 2>/dev/null; }

log "a fix: the conversion served, the paste fetched, every target back"
start_watcher
start_plain_old_clipboard
remember_clipboard
start_keeper
keeper_says "saved UTF8_STRING text/plain text/html"
keeper_serves "$fixed_text"
watcher_fetched() { grep -q "^fetched .*: $1\$" "$work/watcher.log"; }
wait_until "the watcher to fetch the conversion at once" watcher_fetched "$fixed_text"
printf 'paste-next\n' >&5
keeper_says ready
printf 'paste-sent\n' >&5
# The watcher's fetch came before the mark: no paste yet, so the paste time
# runs out.
keeper_says late
[ "$(clipboard_text)" = "$fixed_text" ] || fail "the program's paste got '$(clipboard_text)'"
keeper_says pasted
keeper_says restored
expect_clipboard_unchanged "after the keeper put it back"
set_clipboard "$fixed_text"
printf 'restore\n' >&5
keeper_says restored
expect_clipboard_unchanged "after the keeper put it back over a watcher's copy"
printf 'leave\n' >&5
kill -0 "$keeper_pid" 2>/dev/null || fail "the keeper ended, and the clipboard it kept with it"
set_clipboard "another program's text"
wait_until "the keeper to end once another program takes the clipboard" keeper_gone

log "another program takes the clipboard before the paste's fetch: the keeper says so, and waits"
start_plain_old_clipboard
remember_clipboard
start_keeper
keeper_says "saved UTF8_STRING text/plain text/html"
fetches_before=$(grep -c "^fetched .*: $fixed_text\$" "$work/watcher.log" || true)
keeper_serves "$fixed_text"
watcher_fetched_again() { [ "$(grep -c "^fetched .*: $fixed_text\$" "$work/watcher.log")" -gt "$fetches_before" ]; }
wait_until "the watcher to fetch the conversion at once" watcher_fetched_again
printf 'paste-next\n' >&5
keeper_says ready
printf 'paste-sent\n' >&5
# A watcher's copy of the conversion, taken before the program fetched
# (by a program that reads nothing from the keeper first): the paste may
# still come from there, so nothing goes back yet.
start_old_clipboard --target "UTF8_STRING=$fixed_text"
keeper_says taken
[ "$(clipboard_text)" = "$fixed_text" ] || fail "the keeper put the clipboard back before it was told"
printf 'restore\n' >&5
keeper_says restored
expect_clipboard_unchanged "after the keeper put it back over another program's copy"
printf 'leave\n' >&5
set_clipboard "another program's text"
wait_until "the keeper to end once another program takes the clipboard" keeper_gone

log "a MIME name with spaces and quotes, as LibreOffice's are, survives the saved line"
office_type='application/x-office-test;typename:"LibreOffice 7.4 Text Document"'
start_old_clipboard --target "UTF8_STRING=$old_clipboard" --target "$office_type=<office/>"
remember_clipboard
start_keeper
keeper_says "saved UTF8_STRING application/x-office-test;typename%3A%22LibreOffice%207.4%20Text%20Document%22"
printf 'restore\n' >&5
keeper_says restored
expect_clipboard_unchanged "after the keeper put back a clipboard with LibreOffice's kind of names"
printf 'leave\n' >&5
set_clipboard "another program's text"
wait_until "the keeper to end once another program takes the clipboard" keeper_gone

log "the end of the keeper's input halfway puts the clipboard back"
start_plain_old_clipboard
remember_clipboard
start_keeper
keeper_says "saved UTF8_STRING text/plain text/html"
keeper_serves "$fixed_text"
exec 5>&-
keeper_says restored
expect_clipboard_unchanged "after the keeper's input ended halfway"

log "told to leave, the keeper leaves the clipboard as it is"
kept_by=$keeper_pid
start_plain_old_clipboard
wait_until "the keeper before to end once the clipboard is taken" eval "! kill -0 $kept_by 2>/dev/null"
owner_before=$(selection_owner)
start_keeper
keeper_says "saved UTF8_STRING text/plain text/html"
printf 'leave\n' >&5
wait_until "the keeper to leave" keeper_gone
[ "$(selection_owner)" = "$owner_before" ] || fail "the keeper took the clipboard it was told to leave"

log "no display"
status=0
said=$(env -u DISPLAY "$keeper" </dev/null 2>"$work/no-display.err") || status=$?
[ "$status" -eq 2 ] && [ -z "$said" ] && grep -q "no X11 display" "$work/no-display.err" ||
    fail "with no display the keeper ended with $status, said '$said': $(cat "$work/no-display.err")"
# Every keeper has ended: what it said on standard error, a sanitizer's
# report included, is a fault.
[ ! -s "$work/keeper.log" ] || fail "the keeper said on standard error: $(head -c 2000 "$work/keeper.log")"
log "passed"
