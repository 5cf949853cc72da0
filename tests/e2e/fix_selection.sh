#!/usr/bin/env bash
# The selection in a real editor fixed in place: by the command, by the
# hotkey of the background program, in each direction; the clipboard holds
# afterwards exactly what it held before, and with nothing selected nothing
# changes.
source "$(dirname "$0")/editor_harness.sh" "$@"
start_editor_session

log "the editor's own clipboard, then typed text fixed by the command"
type_text "old words"
press_keys ctrl+a ctrl+c
wait_until "$editor to own the clipboard" clipboard_is "old words"
type_fresh_text "ghbdtn vbh"
press_keys ctrl+a
remember_clipboard
run_fix 0 --fix-selection
expect_clipboard_unchanged "after --fix-selection, with the editor's own clipboard"
expect_text "привет мир" "$editor after --fix-selection"
press_keys ctrl+End
park_pointer
screenshot "$editor-after-fix"

log "the hotkey of the background program converts it back"
start_background
set_clipboard "clipboard before the hotkey"
press_keys ctrl+a
remember_clipboard
fixes_logged() { observed=$(grep -cE "$fix_statuses" "$work/sorviken.log"); [ "$observed" -ge "$1" ]; }
press_keys Pause
wait_until "the background program to fix the selection" fixes_logged 1
expect_clipboard_unchanged "after the hotkey"
expect_text "ghbdtn vbh" "$editor after the hotkey"

log "a second --background shows the first one's window and ends"
run_fix 0 --background
[[ $fix_said == *"already running"* ]] || fail "the second --background said: $fix_said"
window_of_background() { xdotool search --onlyvisible --name "MirdaloEdition" >/dev/null 2>&1; }
wait_until "the background program's window to be shown" window_of_background
xdotool windowactivate --sync "$window" 2>/dev/null || true
wait_until "$editor's window to get the focus back" window_is_active

log "pasted Cyrillic text, --rus-eng"
type_fresh_text "x"
paste_text "руддщ цщкдв"
press_keys ctrl+a
set_clipboard_as text/html "<b>формат не текст</b>"
remember_clipboard
run_fix 0 --fix-selection --rus-eng
expect_clipboard_unchanged "after --rus-eng, with an HTML clipboard"
expect_text "xhello world" "$editor after --rus-eng"

log "a capital at the start of a sentence"
type_fresh_text "ghbdtn/ Rfr ltkf"
press_keys ctrl+a
# A clipboard too large for one property goes back and forth in increments.
large_clipboard=$(yes "ещё буфер, строка за строкой" | head -c 3000000 || true)
set_large_clipboard "$large_clipboard"
remember_clipboard
run_fix 0 --fix-selection
expect_clipboard_unchanged "after fixing a sentence, with a clipboard of 3 MB"
expect_text "привет. Как дела" "$editor after fixing a sentence"

log "nothing selected: nothing changes"
press_keys ctrl+End
set_clipboard "untouched"
remember_clipboard
run_fix 1 --fix-selection
[[ $fix_said == *"nothing is selected"* ]] || fail "with nothing selected, sorviken said: $fix_said"
expect_clipboard_unchanged "with nothing selected"
expect_text "привет. Как дела" "$editor after a fix with nothing selected"
