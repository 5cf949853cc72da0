#!/usr/bin/env bash
# The window names itself to the desktop: an ASCII window class that is the
# desktop entry's StartupWMClass, and its own icon in every size it carries
# for its windows.
# SORVIKEN_DESKTOP_ENTRY names the desktop entry that was built.
source "$(dirname "$0")/harness.sh" "$@"
entry=${SORVIKEN_DESKTOP_ENTRY:?the desktop entry}
start_session

log "window class"
startup_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$startup_class" ] || fail "$entry has no StartupWMClass"
class=$(xprop -id "$window" WM_CLASS)
expected_class="WM_CLASS(STRING) = \"$startup_class\", \"$startup_class\""
[ "$class" = "$expected_class" ] || fail "the window's class is $(quoted "$class"), expected $(quoted "$expected_class")"
[[ $class =~ ^[\ -~]*$ ]] || fail "the window's class is not ASCII: $(quoted "$class")"

log "icon"
# openbox gives a window that sets no icon a generic one of 48x48 only.
# -len: xprop shows no more than about 250 KB of a property unless told.
icon=$(xprop -len 4000000 -id "$window" _NET_WM_ICON)
for size in ${SORVIKEN_ICON_SIZES:?the icon sizes}; do
    [[ $icon == *"Icon ($size x $size)"* ]] || fail "_NET_WM_ICON has no ${size}x${size} picture"
done

log "the caption is still the designed one"
title=$(xprop -id "$window" _NET_WM_NAME)
[ "$title" = "_NET_WM_NAME(UTF8_STRING) = \"$caption\"" ] || fail "the caption reads $(quoted "$title")"
