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
# openbox gives a window that sets no icon a generic one of 48x48 only, and
# the program's own may come after the window is mapped: it is waited for.
# -len: xprop shows no more than about 250 KB of a property unless told.
icon_sizes=${SORVIKEN_ICON_SIZES:?the icon sizes}
icon_has_every_size() {
    local icon size missing=()
    icon=$(xprop -len 4000000 -id "$window" _NET_WM_ICON 2>/dev/null) || true
    for size in $icon_sizes; do
        [[ $icon == *"Icon ($size x $size)"* ]] || missing+=("${size}x${size}")
    done
    observed="no ${missing[*]} picture"
    [ ${#missing[@]} -eq 0 ]
}
wait_until "_NET_WM_ICON with a picture in each of the sizes $icon_sizes" icon_has_every_size

log "the caption is still the designed one"
title=$(xprop -id "$window" _NET_WM_NAME)
[ "$title" = "_NET_WM_NAME(UTF8_STRING) = \"$caption\"" ] || fail "the caption reads $(quoted "$title")"
