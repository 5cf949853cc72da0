#!/usr/bin/env bash
# With a clipboard manager running (xfsettingsd, which holds CLIPBOARD_MANAGER
# and answers SAVE_TARGETS), the clipboard that a fix puts back is handed to
# the manager: afterwards the manager owns the clipboard and serves every
# format the editor's clipboard had, and no process of ours stays behind.
# The manager needs a session bus: the script runs itself under one of its own.
source "$(dirname "$0")/own_session_bus.sh"
source "$(dirname "$0")/editor_harness.sh" "$@"
command -v xfsettingsd >/dev/null || fail "xfsettingsd is missing: run scripts/setup.sh"
selection_owner() { python3 "$(dirname "$0")/selection_owner.py" "$1"; }
start_editor_session

log "starting xfsettingsd, the clipboard manager"
start_daemon xfsettingsd xfsettingsd --disable-wm-check
manager_running() { manager_window=$(selection_owner CLIPBOARD_MANAGER); [ "$manager_window" != 0x0 ]; }
manager_owns_clipboard() { observed=$(selection_owner CLIPBOARD); [ "$observed" = "$manager_window" ]; }
wait_until "xfsettingsd to hold CLIPBOARD_MANAGER" manager_running
xdotool windowactivate "$window" 2>/dev/null || true
wait_until "$editor's window to have the focus" window_is_active

# fix_and_expect_manager WHAT: the selection fixed; the manager then holds
# the clipboard that was there before, every format of it.
fix_and_expect_manager() {
    clipboard_data_snapshot "$work/before"
    run_fix 0 --fix-selection
    local owner
    owner=$(selection_owner CLIPBOARD)
    [ "$owner" = "$manager_window" ] ||
        fail "after a fix $1, the clipboard's owner is $owner, not the manager's window $manager_window"
    clipboard_data_snapshot "$work/after"
    if ! diff -u "$work/before" "$work/after" >&2; then
        fail "the manager does not serve the clipboard of before the fix $1"
    fi
    local left
    left=$(programs_on_display)
    [ -z "$left" ] || fail "after a fix $1, processes of ours stay behind: $left"
}

log "the editor's own clipboard, handed to the manager after the fix"
type_text "old words"
press_keys ctrl+a ctrl+c
wait_until "$editor to own the clipboard" clipboard_is "old words"
editor_targets=$(xclip -o -selection clipboard -t TARGETS)
type_fresh_text "ghbdtn vbh"
press_keys ctrl+a
fix_and_expect_manager "with the editor's clipboard"
expect_text "привет мир" "$editor after --fix-selection"
for target in $editor_targets; do
    case "$target" in TARGETS | TIMESTAMP | MULTIPLE | SAVE_TARGETS) continue ;; esac
    grep -qx "$target" <<<"$(xclip -o -selection clipboard -t TARGETS)" ||
        fail "the manager lacks the editor's target $target"
done

log "a clipboard of 3 MB, in increments to the manager"
type_fresh_text "ghbdtn/ Rfr ltkf"
press_keys ctrl+a
large_clipboard=$(yes "ещё буфер, строка за строкой" | head -c 3000000 || true)
set_large_clipboard "$large_clipboard"
fix_and_expect_manager "with a clipboard of 3 MB"
expect_text "привет. Как дела" "$editor after fixing a sentence"

log "nothing selected: the manager keeps the clipboard"
press_keys ctrl+End
set_clipboard "untouched"
clipboard_data_snapshot "$work/before"
run_fix 1 --fix-selection
# With the caret after words that look typed as meant, the line before it
# was copied to look at them, and the clipboard of before put back and
# handed to the manager.
manager_owns_clipboard || fail "with nothing selected, the clipboard's owner is $observed, not the manager"
clipboard_data_snapshot "$work/after"
diff -u "$work/before" "$work/after" >&2 || fail "the clipboard changed with nothing selected"
[ -z "$(programs_on_display)" ] || fail "with nothing selected, processes of ours stay behind"
