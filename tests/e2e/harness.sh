# Shared steps of the end-to-end tests: each test script sources this file,
# calls start_session, and then drives the real window the way a person would,
# with the mouse and the keyboard (xdotool) and the clipboard (xclip).
#
# Usage of a test script: bash SCRIPT PATH-TO-sorviken ARTIFACTS-DIR
#
# Every session runs on its own Xvfb with openbox (x_session.sh). Nothing
# waits a fixed time: each wait polls for the condition it needs, up to
# E2E_TIMEOUT seconds.

set -euo pipefail
export LANG=C.UTF-8 LC_ALL=C.UTF-8

if [ $# -lt 2 ]; then
    echo "usage: $0 PATH-TO-sorviken ARTIFACTS-DIR" >&2
    exit 2
fi
program=$1
program_path=$(readlink -f "$program")
artifacts=$2
test_name=$(basename "$0" .sh)

# The window's design as its .ui file gives it: the designed outer layout
# (designed_outer_x, _y, _width, _height), the caption, the hint, and the
# left edges and sizes of the controls below the text area (button_left,
# button_width, button_height, eng_rus_left, rus_eng_left, all_left,
# toggle_height); their tops follow the text area's height (button +8, the
# other three +16).
e2e_dir=$(dirname "${BASH_SOURCE[0]}")
window_design=$(python3 "$e2e_dir/window_design.py" "$e2e_dir/../../src/window/Unit1.ui") || {
    echo "FAIL $test_name: the window's design could not be read" >&2
    exit 1
}
eval "$window_design"
readonly designed_outer_width designed_outer_height designed_outer_x designed_outer_y caption hint_text
readonly button_left button_width button_height eng_rus_left rus_eng_left all_left toggle_height
# The size limits the window keeps to, frame included.
readonly minimum_outer_width=427 minimum_outer_height=110

source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/remove_work.sh"
clipboard_pids=() # xclip holders: they leave by themselves once outbid
window=""
mkdir -p "$artifacts"

# start_background: `sorviken --background` as a daemon of the session, what
# it says in $work/sorviken.log and its pid in background_pid; waits until
# it runs.
start_background() {
    "$program" --background >"$work/sorviken.log" 2>&1 &
    background_pid=$!
    daemon_pids+=("$background_pid")
    echo "sorviken --background" >"$work/pid-$background_pid"
    background_ready() { grep -q "running in the background" "$work/sorviken.log"; }
    wait_until "the background program to start" background_ready
}

# What the background program logs for each fix that went well: of the
# selection, of the words before the caret, the undo, the clipboard.
fix_statuses="the selection was fixed|the words before the caret were fixed|the last fix was undone|the clipboard's text was fixed"

# Shows text with its control characters made visible, for failure messages.
quoted() { printf '%q' "$1"; }

# The processes of this program on this test's display: others may run the
# same program on displays of their own.
programs_on_display() {
    local process
    for process in /proc/[0-9]*; do
        [ "$(readlink "$process/exe" 2>/dev/null)" = "$program_path" ] || continue
        tr '\0' '\n' <"$process/environ" 2>/dev/null | grep -qx "DISPLAY=$DISPLAY" && echo "${process#/proc/}"
    done
    return 0
}

# stop_session [STATUS]: ends the session and the test with STATUS, by
# default the status the test ended with.
stop_session() {
    local status=${1:-$?}
    if [ "$status" -ne 0 ] && [ -n "$session_display" ]; then
        import -display "$session_display" -window root "$artifacts/$test_name-failure.png" 2>/dev/null || true
        for name in sorviken openbox xvfb; do
            if [ -s "$work/$name.log" ]; then
                echo "--- $name.log" >&2
                tail -n 40 "$work/$name.log" >&2
            fi
        done
    fi
    local pid
    for pid in "${clipboard_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    stop_daemons
    for pid in "${clipboard_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    remove_work "$work"
    exit "$status"
}
trap stop_session EXIT
trap 'exit 130' INT TERM

find_window() {
    window=$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | head -n 1) || true
    [ -n "$window" ]
}
frame_extents_known() { [[ $(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null) == *=* ]]; }
window_is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]; }

# Starts Xvfb, openbox and the program, and waits until its window is shown,
# framed and focused.
start_session() {
    start_display
    start_program
}

# Starts the program in the session and waits until its window is shown,
# framed and focused.
start_program() {
    log "starting $program"
    export QT_QPA_PLATFORM=xcb
    unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
    # A test that sets scale_factor before start_session gets a scaled window.
    if [ -n "${scale_factor:-}" ]; then
        export QT_SCALE_FACTOR=$scale_factor
    fi
    start_daemon sorviken "$program"
    program_pid=$last_daemon_pid
    wait_until "the window to be shown" find_window
    wait_until "openbox to frame the window" frame_extents_known
    wait_until "the window to get the focus" window_is_active
    read_geometry
    log "window $window: client ${client_width}x${client_height} at $client_x,$client_y, outer ${outer_width}x${outer_height} at $outer_x,$outer_y"
}

# Reads the window's client area and frame from the X server into
# client_x/y/width/height, frame_left/right/top/bottom and outer_x/y/width/height.
read_geometry() {
    local info extents
    info=$(xwininfo -id "$window")
    client_x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    client_y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
    client_width=$(sed -n 's/^ *Width: *//p' <<<"$info")
    client_height=$(sed -n 's/^ *Height: *//p' <<<"$info")
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= *//; s/,/ /g')
    read -r frame_left frame_right frame_top frame_bottom <<<"$extents"
    outer_x=$((client_x - frame_left))
    outer_y=$((client_y - frame_top))
    outer_width=$((client_width + frame_left + frame_right))
    outer_height=$((client_height + frame_top + frame_bottom))
    # Where the controls should be for this size.
    memo_height=$((outer_height - 75))
    button_top=$((memo_height + 8))
    toggles_top=$((memo_height + 16))
}

# click_at X Y: a left click at client coordinates X, Y. The server handles the
# motion before the press, as both come through XTEST; no --sync, which waits
# many seconds when the pointer is already there.
click_at() {
    read_geometry
    xdotool mousemove $((client_x + $1)) $((client_y + $2)) click 1
}

# Moves the pointer off the window, so no control is drawn hovered.
park_pointer() { xdotool mousemove 1279 1023; }

# A click into the text region of the text area, near its top left, clear of
# its scroll bars at every allowed size.
click_text_area() { click_at 60 10; }
click_button() { click_at $((button_left + button_width / 2)) $((button_top + button_height / 2)); }
# Clicks fall on the captions, which the radio buttons and check box answer to.
click_eng_rus() { click_at $((eng_rus_left + 40)) $((toggles_top + toggle_height / 2)); }
click_rus_eng() { click_at $((rus_eng_left + 40)) $((toggles_top + toggle_height / 2)); }
click_all() { click_at $((all_left + 50)) $((toggles_top + toggle_height / 2)); }

# Types ASCII text only. For a character missing from the keyboard map,
# xdotool binds a spare key for a moment, and the program may look that key
# up after the binding is gone and read another character or none: such
# characters are pasted instead (paste_text).
type_text() {
    [[ $1 =~ ^[\ -~]*$ ]] || fail "type_text types ASCII only; paste $(quoted "$1") instead"
    xdotool type --delay 30 -- "$1"
}
press_keys() { xdotool key --delay 30 "$@"; }

# xclip waits as long as the clipboard's owner does; a read that gets no
# answer in 10 s is taken as none, and the caller's wait tries again.
clipboard_text() { timeout 10 xclip -o -selection clipboard 2>/dev/null; }
clipboard_is() { [ "$(clipboard_text; echo .)" = "$1." ]; }
# Keeps what PRIMARY holds in `observed`, for failure messages.
primary_is() { observed=$(xclip -o -selection primary 2>/dev/null; echo .); [ "$observed" = "$1." ]; }

# clipboard_snapshot FILE: every target of the clipboard and its data (in
# base64), sorted, as its owner serves them, for comparing before and
# after. The protocol's own targets are listed without their data, which
# names the owner. Each read is bounded: an owner that never answers shows
# as such in the snapshot, and the test goes on to say so.
clipboard_snapshot() {
    local file=$1 targets target data
    if ! targets=$(timeout 20 xclip -o -selection clipboard -t TARGETS 2>/dev/null); then
        echo "(no owner, or no TARGETS within 20 s)" >"$file"
        return
    fi
    for target in $targets; do
        case "$target" in
        TARGETS | TIMESTAMP | MULTIPLE | SAVE_TARGETS) echo "$target" ;;
        *)
            data=$(timeout 20 xclip -o -selection clipboard -t "$target" 2>/dev/null | base64 -w0) ||
                data="(refused, or no answer within 20 s)"
            echo "$target: $data"
            ;;
        esac
    done | LC_ALL=C sort >"$file"
}

# remember_clipboard, then clipboard_as_before or expect_clipboard_unchanged
# WHEN: the clipboard holds exactly what it held before, every target.
remember_clipboard() { clipboard_snapshot "$work/clipboard-before"; }
clipboard_as_before() {
    clipboard_snapshot "$work/clipboard-after"
    observed=$(diff "$work/clipboard-before" "$work/clipboard-after" | tr '\n' ' ')
    [ -z "$observed" ]
}
expect_clipboard_unchanged() {
    clipboard_as_before || {
        diff -u "$work/clipboard-before" "$work/clipboard-after" >&2 || true
        fail "the clipboard changed $1"
    }
}

# poll_for SECONDS COMMAND...: true as soon as COMMAND succeeds, false when
# it has not within SECONDS.
poll_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# Makes xclip the clipboard's owner, holding TEXT, and waits until it serves
# it. Now and then one xclip does not answer another while a program asks
# for the new clipboard's formats at the same moment: such a holder is
# replaced by a new one.
set_clipboard() {
    local attempt holder
    for attempt in 1 2 3; do
        printf '%s' "$1" | xclip -quiet -i -selection clipboard >>"$work/xclip.log" 2>&1 &
        holder=$!
        clipboard_pids+=("$holder")
        poll_for 12 clipboard_is "$1" && return
        kill "$holder" 2>/dev/null || true
    done
    fail "xclip did not serve the clipboard it was given, three times over"
}

paste_text() {
    set_clipboard "$1"
    press_keys ctrl+v
}

# Copies the whole text area to the clipboard; the text area must have the
# keyboard focus. A fresh marker goes onto the clipboard first, so that what
# is read afterwards is known to come from the text area.
copy_text_area() {
    copy_marker="(before copy $RANDOM$RANDOM)"
    set_clipboard "$copy_marker"
    press_keys ctrl+a ctrl+c
}
clipboard_taken_from_marker() {
    last_read=$(clipboard_text; echo .)
    last_read=${last_read%.}
    [ "$last_read" != "$copy_marker" ]
}

# read_text [WHAT]: sets text_read to the whole content of the text area,
# which must have the keyboard focus and must not be empty (an empty
# selection copies nothing).
read_text() {
    copy_text_area
    wait_until "${1:-the text area}'s content on the clipboard (an empty or unfocused text area copies nothing)" \
        clipboard_taken_from_marker
    text_read=$last_read
}

# expect_text EXPECTED [WHAT]: the text area (focused) holds exactly EXPECTED.
expect_text() {
    read_text "${2:-}"
    [ "$text_read" = "$1" ] ||
        fail "${2:-the text area} holds $(quoted "$text_read"), expected $(quoted "$1")"
}

# read_file_into VAR FILE: sets VAR to FILE's exact text, a final line break
# included (command substitution alone would drop it).
read_file_into() {
    local -n into=$1
    into=$(cat "$2"; echo .)
    into=${into%.}
}

# paste_and_convert_as_the_filter FILE WHAT: pastes FILE's text into the
# text area (the hint gone), checks that it reads back unchanged, converts it
# with "полный транслит" and checks the window's result against the filter's
# (SORVIKEN_CONVERT --full), keeping the window's text as an artifact where
# they differ. Leaves the filter's result in `expected`.
paste_and_convert_as_the_filter() {
    local file=$1 what=$2 pasted
    [ -x "${SORVIKEN_CONVERT:-}" ] || fail "SORVIKEN_CONVERT does not name the filter"
    read_file_into pasted "$file"
    "$SORVIKEN_CONVERT" --full "$file" >"$work/expected.txt"
    read_file_into expected "$work/expected.txt"

    log "paste $what: $(wc -c <"$file") bytes, ${#pasted} characters"
    click_text_area
    paste_text "$pasted"
    read_text "the pasted $what"
    [ "${#text_read}" -eq "${#pasted}" ] ||
        fail "the paste holds ${#text_read} characters, expected ${#pasted}"
    [ "$text_read" = "$pasted" ] || fail "the pasted $what reads back changed"

    log "полный транслит over the $what"
    click_all
    click_button
    click_text_area
    read_text "the converted $what"
    [ "$text_read" = "$expected" ] || {
        printf '%s' "$text_read" >"$artifacts/$test_name-window.txt"
        fail "the window's conversion differs from the filter's (kept as $test_name-window.txt)"
    }
}

# expect_empty_text: the text area (focused, hint gone) is empty. Copying an
# empty text area leaves the clipboard alone, so a marker character is typed
# at the end: the text area then holds that character alone.
expect_empty_text() {
    press_keys ctrl+End
    type_text "#"
    expect_text "#" "${1:-the text area}, which should be empty before '#' was typed at its end (and keep it),"
    press_keys BackSpace
}

# screenshot NAME: keeps a picture of the window with its frame as NAME.png.
screenshot() {
    read_geometry
    import -display "$DISPLAY" -window root \
        -crop "${outer_width}x${outer_height}+${outer_x}+${outer_y}" +repage "$artifacts/$1.png"
    log "screenshot $artifacts/$1.png (${outer_width}x${outer_height})"
}

# The colour of the pixel at client coordinates X, Y on a fresh picture.
pixel_at() {
    read_geometry
    import -display "$DISPLAY" -window root -crop "1x1+$((client_x + $1))+$((client_y + $2))" +repage \
        -depth 8 txt:- | sed -n '2s/.*\(#[0-9A-Fa-f]\{6\}\).*/\1/p'
}

# The text area's background reaches the window's right edge near the text
# area's bottom (clear of the scroll bars), as it does further left, and the
# window's own background shows just below it.
text_area_fills_window() {
    local right left below
    right=$(pixel_at $((client_width - 30)) $((memo_height - 30)))
    left=$(pixel_at 200 $((memo_height - 30)))
    below=$(pixel_at $((client_width - 30)) $((memo_height + 4)))
    observed="text area $right at the right, $left further left, $below below it"
    [ "$right" = "$left" ] && [ "$right" != "$below" ]
}

# Openbox handles requests in the order they come. Toggling the window's
# "above" state and waiting for it to show therefore tells that every request
# sent to openbox before it, such as a change of size, has been handled.
has_state() { [[ $(xprop -id "$window" _NET_WM_STATE) == *"$1"* ]]; }
lacks_state() { ! has_state "$1"; }
settle_window_manager() {
    if has_state _NET_WM_STATE_ABOVE; then
        wmctrl -i -r "$window" -b remove,above
        wait_until "openbox to lower the window from above" lacks_state _NET_WM_STATE_ABOVE
    else
        wmctrl -i -r "$window" -b add,above
        wait_until "openbox to raise the window above" has_state _NET_WM_STATE_ABOVE
    fi
    read_geometry
}

# request_client_size WIDTH HEIGHT: asks for a client size from outside the program,
# as a window manager or a script would, and waits until openbox has handled it.
request_client_size() {
    xdotool windowsize "$window" "$1" "$2"
    settle_window_manager
}

# expect_conversion_at_current_size: converts typed text with the controls at
# the places the layout rule gives for the current size. Clicks that miss the
# controls would leave the text unconverted.
expect_conversion_at_current_size() {
    click_text_area
    press_keys ctrl+a BackSpace
    type_text "ghbdtn"
    click_eng_rus
    click_button
    click_text_area
    expect_text "привет" "the text area at outer size ${outer_width}x${outer_height}"
}
