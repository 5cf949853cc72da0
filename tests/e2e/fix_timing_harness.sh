# Steps of the tests that attack the fix at odd timings: our own fake
# editor (fakes/FakeEditor.cpp) holds the text, made slow where a test asks,
# and our own fake clipboard owner and watcher stand for the other programs
# on the desktop. Sources harness.sh.
#
# Usage of a test script: bash SCRIPT PATH-TO-sorviken ARTIFACTS-DIR, with
# E2E_FAKES_DIR naming the folder of the built fakes.

source "$(dirname "${BASH_SOURCE[0]}")/harness.sh" "$@"
fakes=${E2E_FAKES_DIR:-}
for fake in fake_editor fake_clipboard_owner clipboard_watcher; do
    [ -x "$fakes/$fake" ] || fail "E2E_FAKES_DIR does not hold the built $fake"
done
command -v xclip >/dev/null || fail "xclip is missing: run scripts/setup.sh"
readonly typed_text="ghbdtn vbh" fixed_text="привет мир"
readonly old_clipboard="old clipboard, ещё буфер"

# What the fakes printed, shown when a test fails.
show_fake_logs() {
    local status=$? name
    if [ "$status" -ne 0 ]; then
        for name in editor owner watcher; do
            if [ -s "$work/$name.log" ]; then
                echo "--- $name.log" >&2
                tail -n 30 "$work/$name.log" >&2
            fi
        done
        if [ -s "$work/keys.log" ]; then
            echo "--- keys.log (last keys)" >&2
            tail -n 10 "$work/keys.log" >&2
        fi
    fi
    # Passed on, not set again by a failing "(exit ...)": under set -e that
    # ended this trap before the session was stopped, and a failed test
    # left its Xvfb, openbox and fix keeper running.
    stop_session "$status"
}
trap show_fake_logs EXIT

# start_fake_editor OPTIONS...: the fake editor with an empty document,
# shown and focused; its document is in $work/document and the chords it
# received in $work/keys.log.
start_fake_editor() {
    log "starting the fake editor $*"
    rm -f "$work/document" "$work/keys.log"
    : >"$work/keys.log"
    start_daemon editor "$fakes/fake_editor" --document "$work/document" --keys-log "$work/keys.log" "$@"
    program_pid=$last_daemon_pid
    wait_until "the fake editor's window to be shown" find_window
    wait_until "the fake editor's window to get the focus" window_is_active
}

# Stops the fake editor, so that the next test step starts another.
stop_fake_editor() { stop_daemon "$program_pid"; }

document_text() { cat "$work/document" 2>/dev/null; echo .; }
document_is() {
    observed=$(document_text)
    observed=${observed%.}
    [ "$observed" = "$1" ]
}
expect_document() {
    document_is "$1" || fail "${2:-the document} holds $(quoted "$observed"), expected $(quoted "$1")"
}

# editor_said_more PATTERN COUNT: the editor printed PATTERN more than COUNT times.
editor_says() { grep -cE "$1" "$work/editor.log" || true; }
editor_said_more() {
    observed=$(editor_says "$1")
    [ "$observed" -gt "$2" ]
}

# select_fresh_text TEXT: the document replaced by typed ASCII TEXT, all of it selected.
select_fresh_text() {
    press_keys ctrl+a BackSpace
    type_text "$1"
    wait_until "the fake editor to hold $(quoted "$1")" document_is "$1"
    select_all
}
select_all() {
    local before
    before=$(editor_says "^selected all")
    press_keys ctrl+a
    wait_until "the fake editor to select all" editor_said_more "^selected all" "$before"
}

# The chords the editor received from here on: keys_since_mark after mark_keys.
mark_keys() { keys_mark=$(wc -l <"$work/keys.log"); }
keys_since_mark() { tail -n +$((keys_mark + 1)) "$work/keys.log"; }
keys_show() { observed=$(keys_since_mark | tr '\n' ' '); grep -qx "$1" < <(keys_since_mark); }

# start_old_clipboard OPTIONS...: the fake owner holds the clipboard of
# before the fix, in several formats; OPTIONS add to or slow them. It ends
# when outbid, so it is no daemon of the session.
start_old_clipboard() {
    : >"$work/owner.log"
    "$fakes/fake_clipboard_owner" "$@" >>"$work/owner.log" 2>&1 &
    clipboard_pids+=($!)
    owner_says_owning() { grep -q "^owning" "$work/owner.log"; }
    wait_until "the fake owner to own the clipboard" owner_says_owning
}
start_plain_old_clipboard() {
    start_old_clipboard --target "UTF8_STRING=$old_clipboard" --target "text/plain=$old_clipboard" \
        --target "text/html=<b>$old_clipboard</b>"
}

start_watcher() {
    start_daemon watcher "$fakes/clipboard_watcher" "$@"
    watcher_ready() { grep -q "^watching" "$work/watcher.log"; }
    wait_until "the clipboard watcher to watch" watcher_ready
}

# start_fix ARGUMENTS...: sorviken with ARGUMENTS in the background, its pid
# in fix_pid; finish_fix waits for it and sets fix_status and fix_said.
fix_count=0
start_fix() {
    fix_count=$((fix_count + 1))
    fix_output="$work/fix-$fix_count.out"
    "$program" "$@" >"$fix_output" 2>&1 &
    fix_pid=$!
}
finish_fix() {
    fix_status=0
    wait "$fix_pid" || fix_status=$?
    fix_said=$(cat "$fix_output")
    log "the fix ended with status $fix_status${fix_said:+ and said: $fix_said}"
}
run_fix() {
    start_fix "$@"
    finish_fix
}
expect_fix_status() {
    [ "$fix_status" -eq "$1" ] ||
        fail "the fix ended with status $fix_status, expected $1${2:+ ($2)}; it said: $fix_said"
}

