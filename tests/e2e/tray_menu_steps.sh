# Driving the background program's tray menu with the mouse, as a person
# does: a right click on the docked icon opens it, a left click on an item's
# row of text chooses it. Sourced after harness.sh and tray_icon.sh;
# program_pid names the program.

readonly fix_selection_item=1 fix_clipboard_item=2 open_window_item=3 pause_item=4 autostart_item=5
readonly settings_item=6 quit_item=7 menu_items=7

# Waits until the icon docks in the tray and reads where it is.
wait_for_icon() {
    wait_until "the icon to dock in the tray" icon_docked
    read -r icon_x icon_y icon_width icon_height < <(xwininfo -id "$icon" | awk '
        /Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}')
    log "icon $icon: ${icon_width}x${icon_height} at $icon_x,$icon_y"
}

# The program's visible windows other than the icon that the window manager
# leaves alone, as every pop-up, one a line, with their window type.
popups() {
    local candidate
    for candidate in $(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null); do
        if [ "$candidate" != "$icon" ] &&
            [[ $(xwininfo -id "$candidate" 2>/dev/null) == *"Override Redirect State: yes"* ]]; then
            echo "$candidate $(xprop -id "$candidate" _NET_WM_WINDOW_TYPE 2>/dev/null)"
        fi
    done
}
# The menu: a pop-up that is no tooltip. The message balloon that the icon
# shows without a notification service is a tooltip; so is the icon's own.
menu_shown() {
    menu=$(popups | awk '!/_NET_WM_WINDOW_TYPE_TOOLTIP/ {print $1; exit}')
    [ -n "$menu" ]
}
balloon_shown() {
    balloon=$(popups | awk '/_NET_WM_WINDOW_TYPE_TOOLTIP/ {print $1; exit}')
    [ -n "$balloon" ]
}
balloon_gone() { ! balloon_shown; }
# A message balloon beside the icon may cover the menu: a click closes it,
# as a person would.
dismiss_balloon() {
    balloon_shown || return 0
    local geometry x y width height
    geometry=$(xwininfo -id "$balloon")
    x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$geometry")
    y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$geometry")
    width=$(sed -n 's/^ *Width: *//p' <<<"$geometry")
    height=$(sed -n 's/^ *Height: *//p' <<<"$geometry")
    xdotool mousemove $((x + width / 2)) $((y + height / 2)) click 1
    wait_until "the message balloon to close" balloon_gone
}
menu_gone() { ! menu_shown; }

# The rows of the menu's picture that hold text, right of the check box
# column: one band of rows for each item, none for the separators, which
# are drawn light.
find_item_rows() {
    local geometry
    geometry=$(xwininfo -id "$menu")
    menu_x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$geometry")
    menu_y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$geometry")
    menu_width=$(sed -n 's/^ *Width: *//p' <<<"$geometry")
    menu_height=$(sed -n 's/^ *Height: *//p' <<<"$geometry")
    import -window root -crop "${menu_width}x${menu_height}+${menu_x}+${menu_y}" +repage "$work/menu.png"
    mapfile -t item_rows < <(convert "$work/menu.png" -crop "$((menu_width - 30))x${menu_height}+26+0" +repage \
        -colorspace Gray -threshold 50% -negate -scale "1x${menu_height}!" -depth 8 txt:- |
        awk -F'[,:() ]+' 'NR > 1 {
                dark = ($4 > 0)
                if (dark && !inside) { top = $2; inside = 1 }
                if (!dark && inside) { print int((top + $2 - 1) / 2); inside = 0 }
            }')
    observed="${#item_rows[@]} rows of text in a menu of ${menu_width}x${menu_height}"
    [ "${#item_rows[@]}" -eq "$menu_items" ]
}

# open_menu: a right click on the icon, as a person opens a tray menu.
open_menu() {
    wait_until "the menu to close" menu_gone
    dismiss_balloon
    xdotool mousemove $((icon_x + icon_width / 2)) $((icon_y + icon_height / 2)) click 3
    wait_until "the tray menu to open" menu_shown
    # Off the menu, so that no item is drawn hovered.
    park_pointer
    wait_until "the menu to show its $menu_items items" find_item_rows
}

# choose ITEM: opens the menu and clicks its ITEM-th item (from 1).
choose() {
    open_menu
    xdotool mousemove $((menu_x + menu_width / 2)) $((menu_y + item_rows[$1 - 1])) click 1
}

# Chooses "Выход" and waits until the program has ended, with status 0.
quit_and_expect_end() {
    choose $quit_item
    # From here the program is to end: no longer one of the session's daemons.
    local kept=() pid status=0
    for pid in "${daemon_pids[@]}"; do [ "$pid" = "$program_pid" ] || kept+=("$pid"); done
    daemon_pids=("${kept[@]}")
    program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }
    wait_until "the program to end" program_ended
    wait "$program_pid" || status=$?
    [ "$status" -eq 0 ] || fail "the program ended with status $status after \"Выход\""
}
