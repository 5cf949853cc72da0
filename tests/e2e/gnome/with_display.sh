#!/usr/bin/env bash
# Runs a gjs module on an Xvfb display of its own (with_display.sh MODULE
# ARGS...), for GTK 4 widgets; skips where gjs, Xvfb or libadwaita is
# missing.
command -v gjs >/dev/null || { echo "SKIP: gjs is missing: run scripts/setup.sh"; exit 77; }
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is missing: run scripts/setup.sh"; exit 77; }
gjs -c "imports.gi.versions.Adw = '1'; imports.gi.Adw" 2>/dev/null ||
    { echo "SKIP: libadwaita's introspection data (gir1.2-adw-1) is missing"; exit 77; }
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 600); do
    grep -qE '^[0-9]+$' "$work/display" 2>/dev/null && break
    kill -0 "$xvfb" 2>/dev/null || { cat "$work/xvfb.log"; exit 1; }
    sleep 0.05
done
export DISPLAY=":$(cat "$work/display")" GDK_BACKEND=x11 GSETTINGS_BACKEND=memory
unset WAYLAND_DISPLAY
gjs -m "$@"
