#!/usr/bin/env bash
# At a scale factor of 2 the designed place, scaled, would reach past the
# right and the bottom edge of the 1280x1024 screen: the window opens wholly
# on it, moved in just far enough, at its designed size scaled.
source "$(dirname "$0")/harness.sh" "$@"
scale_factor=2
start_session
readonly screen_width=1280 screen_height=1024
# The scaled frame is a whole number of device pixels, the design's logical
# ones: the sizes and places may be off by the rounding.
readonly rounding=2

within() { local difference=$(($1 - $2)); [ "${difference#-}" -le "$rounding" ]; }

log "wholly on the screen"
right=$((outer_x + outer_width))
bottom=$((outer_y + outer_height))
[ "$outer_x" -ge 0 ] && [ "$outer_y" -ge 0 ] && [ "$right" -le "$screen_width" ] &&
    [ "$bottom" -le "$screen_height" ] ||
    fail "outer ${outer_width}x${outer_height} at $outer_x,$outer_y is not wholly on the ${screen_width}x${screen_height} screen"

log "at the designed size, scaled"
within "$outer_width" $((2 * designed_outer_width)) && within "$outer_height" $((2 * designed_outer_height)) ||
    fail "outer size ${outer_width}x${outer_height}, expected about $((2 * designed_outer_width))x$((2 * designed_outer_height))"

log "moved in just far enough: against the right and the bottom edge"
within "$right" "$screen_width" && within "$bottom" "$screen_height" ||
    fail "the window ends at $right,$bottom, not at the screen's edges $screen_width,$screen_height"

log "the row of controls is on the screen and works"
# The layout rule works in the design's pixels, here half the device's.
# (Named apart from read_geometry's, which count device pixels.)
design_button_top=$((outer_height / 2 - 75 + 8))
design_toggles_top=$((outer_height / 2 - 75 + 16))
[ $((client_y + 2 * (design_button_top + button_height))) -le "$screen_height" ] ||
    fail "the button's bottom edge lies below the screen"
click_at 120 20
type_text "ghbdtn"
click_at $((2 * (eng_rus_left + 40))) $((2 * (design_toggles_top + toggle_height / 2)))
click_at $((2 * (button_left + button_width / 2))) $((2 * (design_button_top + button_height / 2)))
click_at 120 20
expect_text "привет" "the text area after a pass started by the button at scale 2"
park_pointer
screenshot placement_scaled
