#!/usr/bin/env bash
# A compositor that offers none of the protocols the fix needs, weston's
# headless backend (no data control, no virtual keyboard, no fake input,
# no list of windows):
#     no_protocols.sh SORVIKEN
# `sorviken --fix-selection` names each missing protocol, ends with status
# 1, says that nothing was changed and writes no fix to remember: it has
# sent nothing to the compositor that could change a program or the
# clipboard. `sorviken --background` says once that the layout is not
# switched here.
set -euo pipefail

test_name=wayland.weston.no_protocols
run_as_nobody=1
source "$(dirname "$0")/wayland_session.sh"

command -v weston >/dev/null || fail "weston is missing: run scripts/setup.sh"
sorviken=$(copy_binary "$1")

session_prefix
"${prefix[@]}" sh -c 'unset WAYLAND_DISPLAY; exec weston --backend=headless-backend.so --socket=wayland-weston --idle-time=0' \
    >"$work/weston.log" 2>&1 &
await_compositor weston $! "$work/weston.log" 15 test -S "$work/run/wayland-weston"
session_display=wayland-weston
log "weston runs on $session_display"

status=0
run_as_user "$sorviken" --fix-selection >"$work/fix.out" 2>"$work/fix.err" || status=$?
log "the fix said: $(cat "$work/fix.err")"
[ "$status" -eq 1 ] || fail "the fix ended with status $status, not 1"
for protocol in zwlr_data_control_manager_v1 zwp_virtual_keyboard_manager_v1 \
    org_kde_kwin_fake_input zwlr_foreign_toplevel_manager_v1; do
    grep -qF "$protocol" "$work/fix.err" || fail "the fix did not name $protocol as missing"
done
grep -q "nothing was changed" "$work/fix.err" || fail "the fix did not say that nothing was changed"
[ ! -s "$work/fix.out" ] || fail "the fix wrote to its standard output: $(cat "$work/fix.out")"
! grep -q "keyboard layout" "$work/fix.err" || fail "the fix spoke of the layout: $(cat "$work/fix.err")"

# The background program, which finds neither sway's nor KWin's way to
# switch the layout, says so once in its log (and here, with neither a tray
# nor a key of its own, ends).
status=0
run_as_user QT_QPA_PLATFORM=wayland timeout 60 "$sorviken" --background >"$work/background.out" \
    2>"$work/background.err" || status=$?
log "the background program ended with status $status and said: $(cat "$work/background.err")"
said=$(grep -c "the keyboard layout is not switched after a fix" "$work/background.err" || true)
[ "$said" = 1 ] || fail "the background program said $said times that the layout is not switched"
log "passed"
