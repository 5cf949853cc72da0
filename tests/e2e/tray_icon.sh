# Finding the background program's icon in a real freedesktop tray
# (trayer). Sourced after harness.sh; program_pid names the program.

# The program's visible window that trayer holds among its own: the icon,
# left in `icon`.
icon_docked() {
    local root candidate ancestor
    root=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
    for candidate in $(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null); do
        ancestor=$candidate
        while ancestor=$(xwininfo -id "$ancestor" -children | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p') &&
            [ -n "$ancestor" ] && [ "$ancestor" != "$root" ]; do
            if [[ $(xprop -id "$ancestor" WM_CLASS 2>/dev/null) == *'"trayer"'* ]]; then
                icon=$candidate
                return 0
            fi
        done
    done
    return 1
}

start_tray() {
    command -v trayer >/dev/null || fail "trayer is missing: run scripts/setup.sh"
    start_daemon trayer trayer --edge top --align right --widthtype request --height 32 \
        --SetDockType true --transparent false
}
