#!/usr/bin/env bash
# The fix in LibreOffice Writer on Wayland (GTK 3's plug-in), under a
# headless sway. While Writer owns the clipboard, its copy first clears the
# clipboard and then offers the new one: the clearing is no copy. A
# selection fixed with Writer's own clipboard, and with another program's,
# which comes back.
#
# Usage: libreoffice_fix.sh PATH-TO-sorviken PATH-TO-keys-tool ARTIFACTS-DIR
set -euo pipefail
test_name=wayland.libreoffice_fix
artifacts=$3
source "$(dirname "$0")/sway_session.sh"
mkdir -p "$artifacts"
command -v libreoffice >/dev/null ||
    skip "LibreOffice Writer is missing (scripts/setup.sh --tests installs it)"
ls /usr/lib/libreoffice/program/libvclplug_gtk3lo.so >/dev/null 2>&1 ||
    skip "LibreOffice's GTK 3 plug-in (libreoffice-gtk3) is missing"
sorviken=$(copy_binary "$1")
keys_tool=$(copy_binary "$2")

start_session
hold_keyboard "$keys_tool"
start_program writer env GDK_BACKEND=wayland SAL_USE_VCLPLUGIN=gtk3 NO_AT_BRIDGE=1 \
    HOME="$work/home" libreoffice --norestore --nologo --writer
# The focused window's app id, whichever process it belongs to: Writer's
# window is its soffice.bin's, a child of the process started.
focused_app_id() {
    run_as_user swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("focused"):
        print(node.get("app_id") or "")
        return True
    return any(walk(child) for child in node.get("nodes", []) + node.get("floating_nodes", []))
sys.exit(0 if walk(json.load(sys.stdin)) else 1)'
}
# A first start shows a tip of the day over the document: Escape closes it.
writer_has_focus() {
    observed=$(focused_app_id) || true
    [[ $observed == *writer* ]] && return 0
    run_as_user "$keys_tool" Escape
    return 1
}
wait_until "Writer to have the focus" writer_has_focus

# The document's text, read by a copy; Writer's autocorrect makes a
# sentence's first letter a capital, so the case is not compared.
document_is() {
    run_as_user "$keys_tool" Ctrl+A Ctrl+C
    observed=$(run_as_user wl-paste -n 2>/dev/null) || return 1
    [ "${observed,,}" = "${1,,}" ]
}
# The text goes in by a paste, with our keyboard alone: Writer loses the
# first keys of a keyboard that has just come (each wtype brings its own).
# Writer takes keys a moment after its window has the focus: the paste is
# sent until the text reads back.
printf 'ghbdtn vbh' | run_as_user wl-copy
holds_pasted_text() {
    run_as_user "$keys_tool" Escape Ctrl+A Ctrl+V
    document_is "ghbdtn vbh"
}
wait_until "Writer to hold the pasted text" holds_pasted_text

log "a selection fixed while Writer owns the clipboard"
run_as_user "$keys_tool" Ctrl+A Ctrl+C
writer_owns_clipboard() { observed=$(run_as_user wl-paste -n 2>/dev/null) && [ "${observed,,}" = "ghbdtn vbh" ]; }
wait_until "Writer to own the clipboard" writer_owns_clipboard
run_as_user "$keys_tool" Ctrl+A
status=0
said=$(run_as_user "$sorviken" --fix-selection --eng-rus 2>&1) || status=$?
[ "$status" -eq 0 ] || fail "the fix ended with status $status: $said"
wait_until "the selection fixed in Writer" document_is "привет мир"

log "a selection fixed, another program's clipboard kept"
printf 'keep me, буфер' | run_as_user wl-copy
clipboard_is() { observed=$(run_as_user wl-paste -n 2>/dev/null) && [ "$observed" = "$1" ]; }
wait_until "wl-copy to own the clipboard" clipboard_is "keep me, буфер"
run_as_user "$keys_tool" Ctrl+A
status=0
said=$(run_as_user "$sorviken" --fix-selection --rus-eng 2>&1) || status=$?
[ "$status" -eq 0 ] || fail "the fix ended with status $status: $said"
wait_until "the clipboard to come back" clipboard_is "keep me, буфер"
wait_until "the selection fixed back in Writer" document_is "ghbdtn vbh"
log "passed"
