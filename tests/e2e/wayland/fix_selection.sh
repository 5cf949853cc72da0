#!/usr/bin/env bash
# Fixing the selection in a native Wayland editor under sway or KWin:
#     fix_selection.sh COMPOSITOR EDITOR SCENARIO FIX_TOOL KEYS_TOOL ARTIFACTS [ENTRY]
# COMPOSITOR: sway, or kwin, which also takes the package's desktop entry
# for the fix (ENTRY), installed for our tools so that KWin lends them keys.
# EDITOR: mousepad (GTK 3), gnome-text-editor (GTK 4), focuswriter (Qt 6).
# SCENARIO fix: "ghbdtn vbh" typed and selected becomes "привет мир" with a
# text on the clipboard, and back again with --rus-eng with an image there;
# each time the clipboard is afterwards exactly as before, every MIME type
# byte for byte. SCENARIO nothing_selected: the fix changes nothing, neither
# the text nor the clipboard, and says so.
set -euo pipefail

compositor=$1
editor=$2
scenario=$3
artifacts=$6
case $compositor in
sway) test_name="wayland.$editor.$scenario" ;;
kwin) test_name="kwin.$editor.$scenario" ;;
*)
    echo "no such compositor: $compositor" >&2
    exit 1
    ;;
esac
source "$(dirname "$0")/${compositor}_session.sh"
mkdir -p "$artifacts"
fix_tool=$(copy_binary "$4")
keys_tool=$(copy_binary "$5")
if [ "$compositor" = kwin ]; then
    lend_fake_input "$7" "$fix_tool"
    lend_fake_input "$7" "$keys_tool"
fi

case $editor in
mousepad) command=(GDK_BACKEND=wayland mousepad) ;;
gnome-text-editor) command=(GDK_BACKEND=wayland gnome-text-editor --standalone) ;;
focuswriter) command=(QT_QPA_PLATFORM=wayland focuswriter) ;;
*) fail "no such editor: $editor" ;;
esac
command -v "${command[1]}" >/dev/null || fail "$editor is missing: run scripts/setup.sh"

start_session
hold_keyboard "$keys_tool"
start_program "$editor" "${command[@]}"
wait_for_focus "$editor" "$program_pid"

# With Ctrl, a GTK program copies nothing from wtype, so the chords go
# through a US keyboard of the test's own, which sends the modifier keys
# and state and then the key, as a hardware keyboard does.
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
        # A picture of the session where one can be taken, else one of ours.
        local image=$work/shots/$test_name-clipboard-image.png
        screenshot "$test_name-clipboard-image"
        [ -s "$image" ] || cp "$(dirname "$0")/../../../packaging/screenshots/main-window.png" "$image"
        run_as_user wl-copy --type image/png <"$image"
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
    grep -qF "focused program ($focused_app_id)" "$work/fix.err" ||
        fail "the fix did not name the focused program as $focused_app_id"
    same_clipboard text-before text-after || fail "the clipboard changed: $observed"
    wait_until "the text left alone in $editor" document_is 'ghbdtn vbh'
    screenshot "$test_name"
    ;;
*) fail "no such scenario: $scenario" ;;
esac
log "passed"
