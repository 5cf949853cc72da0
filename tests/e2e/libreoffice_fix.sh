#!/usr/bin/env bash
# The fix in LibreOffice Writer, with its own X11 plug-in (gen) or GTK 3's:
# it owns and fetches selections through a connection of its own, and it
# answers the window manager's ping before it handles a key, from a queue
# of its own. A selection fixed, the words before the caret fixed in the
# automatic direction and in one asked for; the clipboard as it was each
# time.
#
# Usage: bash libreoffice_fix.sh PATH-TO-sorviken ARTIFACTS-DIR PLUGIN
plugin=${3:-}
source "$(dirname "$0")/harness.sh" "$1" "$2"
source "$(dirname "$0")/clipboard_steps.sh"
case "$plugin" in
gen | gtk3) ;;
*) fail "the plug-in must be gen or gtk3, not '$plugin'" ;;
esac
test_name="$test_name.$plugin"
if ! command -v libreoffice >/dev/null; then
    echo "SKIP $test_name: LibreOffice Writer is missing (scripts/setup.sh --tests installs it)"
    exit 77
fi
if [ "$plugin" = gtk3 ] && ! ls /usr/lib/libreoffice/program/libvclplug_gtk3lo.so >/dev/null 2>&1; then
    echo "SKIP $test_name: LibreOffice's GTK 3 plug-in (libreoffice-gtk3) is missing"
    exit 77
fi

start_display
export SAL_USE_VCLPLUGIN=$plugin NO_AT_BRIDGE=1 HOME="$work/home"
mkdir -p "$HOME"
log "starting LibreOffice Writer ($plugin)"
start_daemon libreoffice libreoffice --norestore --nologo --writer
# The first start may show a tip of the day over the document.
find_writer() {
    local active
    active=$(xdotool getactivewindow 2>/dev/null) || return 1
    if [[ $(xdotool getwindowname "$active" 2>/dev/null) != *"LibreOffice Writer"* ]]; then
        xdotool key Escape 2>/dev/null || true
        return 1
    fi
    window=$active
}
wait_until "LibreOffice Writer's document to get the focus" find_writer
# The document's window is focused a moment before it takes typed text.
takes_typed_text() {
    press_keys ctrl+a BackSpace
    type_text "x"
    copy_text_area
    poll_for 3 clipboard_is "x"
}
wait_until "LibreOffice Writer's document to take typed text" takes_typed_text
press_keys ctrl+a BackSpace

# The document's whole text, read by a copy (which is why each test step
# checks the clipboard before it reads the document).
expect_document() {
    expect_text "$1" "the document $2"
    press_keys End
}

log "a selection fixed"
# Autocorrect makes the sentence's first letter a capital.
type_text "ghbdtn vbh"
press_keys ctrl+a
set_clipboard "кеп ми, keep me"
remember_clipboard
run_fix 0 --fix-selection
expect_clipboard_unchanged "after fixing a selection"
expect_document "Привет мир" "after fixing a selection"

log "the words before the caret, in the automatic direction"
type_text " ghbdtn"
set_clipboard "ещё буфер"
remember_clipboard
run_fix 0 --fix-selection
expect_clipboard_unchanged "after fixing the words before the caret"
expect_document "Привет мир привет" "after fixing the words before the caret"

log "the words before the caret, ENG -> RUS asked for"
type_text " vbh"
set_clipboard "third clipboard"
remember_clipboard
run_fix 0 --fix-selection --eng-rus
expect_clipboard_unchanged "after --eng-rus with nothing selected"
expect_document "Привет мир привет мир" "after --eng-rus with nothing selected"
