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

log "PRIMARY converted onto the clipboard"
printf 'ghbdtn vbh' | xclip -quiet -i -selection primary >>"$work/xclip.log" 2>&1 &
clipboard_pids+=($!)
wait_until "xclip to own PRIMARY" primary_is "ghbdtn vbh"
run_fix 0 --fix-selection
[[ $fix_said == *"terminal"*"clipboard"* ]] || fail "in a terminal, sorviken said: $fix_said"
clipboard_is "привет мир" || fail "the clipboard holds $(quoted "$(clipboard_text)"), expected привет мир"
expect_text "untouched text" "$editor, standing for a terminal,"
