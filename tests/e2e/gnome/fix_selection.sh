#!/usr/bin/env bash
# Fixing the selection under a real GNOME Shell, started headless, through
# the package's GNOME Shell extension, in an editor we did not write: the
# real hotkey (Pause) pressed through mutter's remote desktop as a person's
# key arrives, and `sorviken --fix-selection`, which asks the extension over
# the session bus. The document is read back from its file, saved with
# Ctrl+S; the clipboard with wl-paste.
#
#   fix_selection.sh EDITOR SCENARIO SORVIKEN EXTENSION_DIR ARTIFACTS
#
# EDITOR: gnome-text-editor (GTK 4) or mousepad (GTK 3, native Wayland).
# SCENARIO:
#   fix               a selection fixed by the hotkey, given back by a second
#                     press, fixed by the command; the clipboard, text and
#                     then an image, back afterwards; the command's answer
#                     before the extension is enabled
#   nothing_selected  nothing changes where the line ends as meant, nor with
#                     a direction given; the mistyped words before the caret
#                     are fixed by the hotkey, the caret left where it was
set -euo pipefail

editor=$1 scenario=$2 sorviken=$3 extension=$4 artifacts=$5
test_name="gnome.$editor.$scenario"
source "$(dirname "$0")/gnome_session.sh"

command -v "$editor" >/dev/null || fail "$editor is missing: run scripts/setup.sh"
for tool in wl-copy wl-paste; do
    command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/setup.sh"
done
sorviken=$(copy_binary "$sorviken")

install_extension "$extension"
start_session

document=$work/home/document.txt
: >"$document"

# The document as saved now.
saved_is() {
    keys chord Control_L s
    observed=$(cat "$document")
    [ "$observed" = "$1" ]
}

clipboard_is() {
    observed=$(run_as_user timeout 5 wl-paste -n 2>&1) && [ "$observed" = "$1" ]
}

clipboard_image_is() {
    run_as_user timeout 5 wl-paste -t image/png >"$work/pasted.png" 2>/dev/null &&
        cmp -s "$work/pasted.png" "$1"
}

clipboard_types_are() {
    observed=$(run_as_user timeout 5 wl-paste -l 2>&1 | tr '\n' ' ') && [ "$observed" = "$1" ]
}

# fix_by_command EXPECTED_STATUS [OPTIONS]: runs the command in the session.
fix_by_command() {
    local expected=$1 status=0
    shift
    run_as_user "$sorviken" --fix-selection "$@" >"$work/fix.out" 2>"$work/fix.err" || status=$?
    [ "$status" -eq "$expected" ] ||
        fail "sorviken --fix-selection $* ended with $status, not $expected: $(cat "$work/fix.err")"
}

if [ "$scenario" = fix ]; then
    # Not enabled yet: the command says how, and changes nothing.
    fix_by_command 1
    grep -q "gnome-extensions enable $extension_uuid" "$work/fix.err" ||
        fail "the command does not say how to enable the extension: $(cat "$work/fix.err")"
fi
enable_extension
watch_fixes
start_keyboard
# GNOME Shell starts in its overview; Escape leaves it for the desktop.
keys tap Escape

case $editor in
mousepad) start_program editor env GDK_BACKEND=wayland mousepad "$document" ;;
*) start_program editor env GDK_BACKEND=wayland "$editor" --standalone "$document" ;;
esac
# Keys reach the editor once its window has the focus: a letter, typed
# again until it is saved.
editor_has_focus() {
    keys type x
    keys chord Control_L s
    [ -s "$document" ]
}
wait_until "$editor to take the keyboard" editor_has_focus
keys chord Control_L a

if [ "$scenario" = fix ]; then
    keys type ghbdtn vbh
    wait_until "the typed text" saved_is "ghbdtn vbh"
    printf 'keep me' | run_as_user wl-copy
    wait_until "the clipboard to hold text" clipboard_is "keep me"
    types_before=$(run_as_user timeout 5 wl-paste -l | tr '\n' ' ')

    keys chord Control_L a
    press_hotkey replaced
    wait_until "the hotkey to fix the selection" saved_is "привет мир"
    wait_until "the clipboard to come back" clipboard_is "keep me"
    screenshot "$test_name"
    log "fixed by the hotkey; the clipboard, offered before as $types_before, is back"

    keys chord Control_L a
    press_hotkey replaced
    wait_until "a second press to give the text back" saved_is "ghbdtn vbh"
    wait_until "the clipboard to come back" clipboard_is "keep me"

    run_as_user wl-copy --type image/png <"$gnome_tests_dir/clipboard.png"
    wait_until "the clipboard to hold the image" clipboard_image_is "$gnome_tests_dir/clipboard.png"
    keys chord Control_L a
    fix_by_command 0
    wait_until "the command to fix the selection" saved_is "привет мир"
    wait_until "the image to come back" clipboard_image_is "$gnome_tests_dir/clipboard.png"
    wait_until "the image to come back in its one format" clipboard_types_are "image/png "
else
    keys type ghbdtn world
    keys tap End
    wait_until "the typed text" saved_is "ghbdtn world"
    printf 'keep me' | run_as_user wl-copy
    wait_until "the clipboard to hold text" clipboard_is "keep me"

    # The line ends in a word typed as meant: nothing changes.
    fix_by_command 1
    grep -q "nothing is selected" "$work/fix.err" || fail "the command said: $(cat "$work/fix.err")"
    wait_until "the document to stay" saved_is "ghbdtn world"
    wait_until "the clipboard to stay" clipboard_is "keep me"
    # A direction given takes no words before the caret.
    fix_by_command 1 --eng-rus
    wait_until "the document to stay" saved_is "ghbdtn world"
    wait_until "the clipboard to stay" clipboard_is "keep me"

    # Mistyped words before the caret: fixed, and the caret stays after them.
    keys type " ntrcn"
    wait_until "the typed word" saved_is "ghbdtn world ntrcn"
    press_hotkey replaced
    wait_until "the hotkey to fix the words before the caret" saved_is "ghbdtn world текст"
    wait_until "the clipboard to come back" clipboard_is "keep me"
    keys type "!"
    wait_until "the caret to be where it was" saved_is "ghbdtn world текст!"
    screenshot "$test_name"
fi
log "passed"
