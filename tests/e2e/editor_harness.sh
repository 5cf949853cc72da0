# Steps of the tests that fix text in programs we did not write: a real
# editor runs on its own Xvfb with openbox, text is typed and selected in it,
# and the program fixes the selection. Sources harness.sh.
#
# Usage of a test script: bash SCRIPT PATH-TO-sorviken ARTIFACTS-DIR EDITOR
# where EDITOR is mousepad (GTK 3) or featherpad (Qt 5).

editor=${3:-}
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh" "$1" "$2"
case "$editor" in
mousepad | featherpad) ;;
*) fail "the editor must be mousepad or featherpad, not '$editor'" ;;
esac
command -v "$editor" >/dev/null || fail "$editor is missing: run scripts/setup.sh"
test_name="$test_name.$editor"

# Starts the display and the editor with an empty document, and waits until
# the editor's window has the focus.
start_editor_session() {
    start_display
    export QT_QPA_PLATFORM=xcb NO_AT_BRIDGE=1
    log "starting $editor"
    start_daemon "$editor" "$editor"
    program_pid=$last_daemon_pid
    wait_until "$editor's window to be shown" find_window
    wait_until "$editor's window to get the focus" window_is_active
}

source "$(dirname "${BASH_SOURCE[0]}")/clipboard_steps.sh"

# Replaces the editor's whole text with typed ASCII TEXT.
type_fresh_text() {
    press_keys ctrl+a BackSpace
    type_text "$1"
}
