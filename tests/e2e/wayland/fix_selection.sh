#!/usr/bin/env bash
# Fixing the selection in a native Wayland editor under sway:
#     fix_selection.sh EDITOR SCENARIO FIX_TOOL KEYS_TOOL ARTIFACTS
# EDITOR: mousepad (GTK 3), gnome-text-editor (GTK 4), focuswriter (Qt 6).
# SCENARIO fix: "ghbdtn vbh" typed and selected becomes "привет мир" with a
# text on the clipboard, and back again with --rus-eng with an image there;
# each time the clipboard is afterwards exactly as before, every MIME type
# byte for byte. SCENARIO nothing_selected: the fix changes nothing, neither
# the text nor the clipboard, and says so.
set -euo pipefail

editor=$1
scenario=$2
artifacts=$5
test_name="wayland.$editor.$scenario"
source "$(dirname "$0")/sway_session.sh"
mkdir -p "$artifacts"
fix_tool=$(copy_binary "$3")
keys_tool=$(copy_binary "$4")

case $editor in
mousepad) command=(GDK_BACKEND=wayland mousepad) ;;
gnome-text-editor) command=(GDK_BACKEND=wayland gnome-text-editor --standalone) ;;
focuswriter) command=(QT_QPA_PLATFORM=wayland focuswriter) ;;
*) fail "no such editor: $editor" ;;
esac
command -v "${command[1]}" >/dev/null || fail "$editor is missing: run scripts/setup.sh"

start_sway
hold_keyboard "$keys_tool"
start_program "$editor" "${command[@]}"
editor_pid=$program_pid
has_focus() { observed=$(focused_app_id_of "$editor_pid") || return 1; }
wait_until "$editor to have the focus" has_focus
log "$editor has the focus as $observed"

# wtype types the text; its first key is lost, so a Shift alone goes first.
# With Ctrl, a GTK program copies nothing, so the chords go through a US
# keyboard of the test's own, which sends the modifier keys and state and
# then the key, as a hardware keyboard does.
type_text() { run_as_user wtype -M shift -m shift -- "$1"; }
select_all() { run_as_user "$keys_tool" Ctrl+A; }
document_is() {
    run_as_user "$keys_tool" Ctrl+A Ctrl+C
    observed=$(run_as_user wl-paste -n 2>/dev/null) || return 1
    [ "$observed" = "$1" ]
}

# snapshot NAME: the clipboard's MIME types and the bytes of each, in files.
snapshot() {
    local folder="$work/$1" type index=0
    mkdir -p "$folder"
    run_as_user wl-paste -l >"$folder/types"
    while IFS= read -r type; do
        run_as_user wl-paste -n -t "$type" >"$folder/$index"
        index=$((index + 1))
    done <"$folder/types"
}

same_clipboard() {
    snapshot "$2"
    if ! diff -r "$work/$1" "$work/$2" >"$work/clipboard.diff"; then
        observed="$(head -c 300 "$work/clipboard.diff")"
        return 1
    fi
}

# run_fix EXPECTED_STATUS OPTIONS...: runs the fix as a user would from a
# shortcut, keeping what it said.
run_fix() {
    local expected=$1 status=0
    shift
    run_as_user "$fix_tool" "$@" >"$work/fix.out" 2>"$work/fix.err" || status=$?
    log "fix $* said: $(cat "$work/fix.err")"
    [ "$status" -eq "$expected" ] || fail "the fix ended with status $status, not $expected: $(cat "$work/fix.err")"
}

# put_clipboard KIND: a text or an image of our own, put there by wl-copy.
put_clipboard() {
    case $1 in
    text) printf 'до исправления — before the fix\n' | run_as_user wl-copy ;;
    image)
        screenshot "$test_name-clipboard-image"
        run_as_user wl-copy --type image/png <"$work/shots/$test_name-clipboard-image.png"
        ;;
    esac
    has_type() { observed=$(run_as_user wl-paste -l 2>/dev/null) && grep -qx "$1" <<<"$observed"; }
    case $1 in
    text) wait_until "wl-copy to hold the text" has_type text/plain ;;
    image) wait_until "wl-copy to hold the image" has_type image/png ;;
    esac
}

# A program may take keys only some time after it has the focus (Qt): what
# it holds is typed over until it reads back right.
typed() {
    select_all
    type_text "$1"
    document_is "$1"
}
wait_until "the typed text in $editor" typed 'ghbdtn vbh'

case $scenario in
fix)
    put_clipboard text
    snapshot text-before
    select_all
    run_fix 0
    wait_until "the clipboard to be put back" same_clipboard text-before text-after
    wait_until "the fixed text in $editor" document_is 'привет мир'
    screenshot "$test_name"

    put_clipboard image
    snapshot image-before
    select_all
    run_fix 0 --rus-eng
    wait_until "the image to be put back" same_clipboard image-before image-after
    grep -qx image/png "$work/image-after/types" || fail "the clipboard lost its image"
    wait_until "the text fixed back in $editor" document_is 'ghbdtn vbh'
    ;;
nothing_selected)
    # The read-back selected everything: End leaves the cursor alone.
    run_as_user "$keys_tool" End
    put_clipboard text
    snapshot text-before
    run_fix 1
    grep -q "copied nothing" "$work/fix.err" || fail "the fix did not say that nothing was copied"
    same_clipboard text-before text-after || fail "the clipboard changed: $observed"
    wait_until "the text left alone in $editor" document_is 'ghbdtn vbh'
    screenshot "$test_name"
    ;;
*) fail "no such scenario: $scenario" ;;
esac
log "passed"
