#!/usr/bin/env bash
# A window the user's list names as a terminal gets no Ctrl+C, which would
# interrupt its program: its PRIMARY selection is converted and left on the
# clipboard, and its text stays as it was. Here the editor stands in for a
# terminal, through the user's own list.
source "$(dirname "$0")/editor_harness.sh" "$@"
start_editor_session
settings="$XDG_CONFIG_HOME/${SORVIKEN_APPLICATION_ID:?the application id, set by CTest}"
mkdir -p "$settings"
printf '# my terminals\n  %s  \n' "$editor" >"$settings/terminals"

type_text "untouched text"
set_clipboard "old clipboard"

log "PRIMARY empty: nothing changes"
printf '' | xclip -quiet -i -selection primary >>"$work/xclip.log" 2>&1 &
clipboard_pids+=($!)
wait_until "xclip to own PRIMARY" primary_is ""
remember_clipboard
run_fix 1 --fix-selection
[[ $fix_said == *"nothing is selected in the terminal"* ]] || fail "with PRIMARY empty, sorviken said: $fix_said"
expect_clipboard_unchanged "with PRIMARY empty"

log "another program's PRIMARY is no selection in the terminal"
printf 'ghbdtn vbh' | xclip -quiet -i -selection primary >>"$work/xclip.log" 2>&1 &
clipboard_pids+=($!)
wait_until "xclip to own PRIMARY" primary_is "ghbdtn vbh"
remember_clipboard
run_fix 1 --fix-selection
[[ $fix_said == *"nothing is selected in the terminal"* ]] ||
    fail "with another program's PRIMARY, sorviken said: $fix_said"
expect_clipboard_unchanged "with another program's PRIMARY"

if [ "$editor" = featherpad ]; then
    # Qt shows only a selection made with the mouse as PRIMARY.
    log "passed"
    exit 0
fi
log "the terminal's own selection converted onto the clipboard"
type_fresh_text "ntrcn"
press_keys shift+Home
wait_until "$editor to show its selection as PRIMARY" primary_is "ntrcn"
run_fix 0 --fix-selection
[[ $fix_said == *"terminal"*"clipboard"* ]] || fail "in a terminal, sorviken said: $fix_said"
clipboard_is "текст" || fail "the clipboard holds $(quoted "$(clipboard_text)"), expected текст"
press_keys End
expect_text "ntrcn" "$editor, standing for a terminal,"
