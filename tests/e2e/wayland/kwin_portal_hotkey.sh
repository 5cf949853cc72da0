#!/usr/bin/env bash
# The hotkey of `sorviken --background` held by KDE's own GlobalShortcuts
# portal under a headless KWin, on a session bus of the test's own:
#     kwin_portal_hotkey.sh SORVIKEN KEYS_TOOL FIX_SELECTION_ENTRY
# xdg-desktop-portal with its KDE backend binds Pause to the shortcut
# (KWin keeps it among its global shortcuts); Pause pressed on the session's
# keyboard, through KWin's fake input, then starts a fix, which KWin refuses
# its keys here (this copy of the program has no desktop entry) and which
# says so: the press went from the keyboard through KWin and both portals
# to the background program.
set -euo pipefail

test_name=kwin.portal_hotkey
source "$(dirname "$0")/kwin_session.sh"

command -v dbus-daemon >/dev/null || fail "dbus-daemon is missing: run scripts/setup.sh"
command -v gdbus >/dev/null || fail "gdbus is missing: run scripts/setup.sh"
# Each portal where the bus would start it, from its D-Bus service file.
service_program() {
    sed -n 's/^Exec=\([^ ]*\).*/\1/p' "/usr/share/dbus-1/services/$1.service" 2>/dev/null
}
portal=$(service_program org.freedesktop.portal.Desktop)
portal_kde=$(service_program org.freedesktop.impl.portal.desktop.kde)
[ -x "$portal" ] || fail "xdg-desktop-portal is missing: run scripts/setup.sh"
[ -x "$portal_kde" ] || fail "xdg-desktop-portal-kde is missing: run scripts/setup.sh"

sorviken=$(copy_binary "$1")
keys_tool=$(copy_binary "$2")
lend_fake_input "$3" "$keys_tool"

session_bus=unix:path=$work/run/bus
"${as_user[@]}" dbus-daemon --session --fork --address="$session_bus" --print-pid=1 >"$work/bus.pid"
program_pids+=("$(cat "$work/bus.pid")")
session_variables+=(DBUS_SESSION_BUS_ADDRESS="$session_bus" XDG_CURRENT_DESKTOP=KDE)

on_bus() { run_as_user gdbus call --session "$@" >/dev/null 2>&1; }
name_owned() {
    on_bus --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.GetNameOwner "$1"
}
offers_global_shortcuts() {
    on_bus --dest org.freedesktop.portal.Desktop --object-path /org/freedesktop/portal/desktop \
        --method org.freedesktop.DBus.Properties.Get org.freedesktop.portal.GlobalShortcuts version
}

start_session
# KWin holds the session's global shortcuts (kglobalaccel) itself.
wait_until "KWin's global shortcuts on the bus" name_owned org.kde.kglobalaccel
start_program portal-kde QT_QPA_PLATFORM=wayland "$portal_kde"
wait_until "the KDE portal backend" name_owned org.freedesktop.impl.portal.desktop.kde
start_program portal "$portal"
wait_until "the GlobalShortcuts portal" offers_global_shortcuts

start_program background "$sorviken" --background
background_pid=$program_pid
said() { grep -qF -- "$1" "$work/background.log"; }
wait_until "the key held through the portal" said "running in the background: Pause fixes the selection"
said "on the key it calls Pause" || fail "the key KDE holds was not said"
# KWin writes the shortcuts it keeps a moment later.
kept() { grep -qs '^fix-selection=Pause,Pause,Исправить выделенное' "$work/home/.config/kglobalshortcutsrc"; }
wait_until "KWin to keep Pause as the fix's shortcut" kept

run_as_user "$keys_tool" Pause || fail "the keys tool could not press Pause: $(grep -m 3 'X-KDE-Wayland-Interfaces' "$work/kwin.log")"
# The fix itself has no entry of its own here: KWin lends it no keys.
refused="only to a program whose installed desktop entry lists them"
wait_until "the fix that Pause started" said "$refused"
log "Pause started a fix: $(grep -F "$refused" "$work/background.log")"
kill -0 "$background_pid" 2>/dev/null || fail "the background program ended after the fix"
log "passed"
