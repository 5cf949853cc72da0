# Sourced by the Wayland end-to-end tests: starts KWin headless
# (kwin_wayland --virtual) in a folder of its own and runs programs under
# it. Offers what wayland_session.sh does, and start_session,
# lend_fake_input, hold_keyboard, wait_for_focus, type_text and screenshot.
#
# KWin lends its fake input (keys) and window list only to a program whose
# installed desktop entry names them in X-KDE-Wayland-Interfaces, found by
# the absolute path in its Exec: lend_fake_input installs such an entry,
# made from the package's own, for each program of ours that sends keys.

source "$(dirname "${BASH_SOURCE[0]}")/wayland_session.sh"

for tool in kwin_wayland wl-copy wl-paste desktop-file-validate; do
    command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/setup.sh"
done

mkdir -p "$work/home/.local/share/applications"

# lend_fake_input ENTRY PROGRAM: installs the package's entry ENTRY in the
# session, with its Exec pointed at PROGRAM.
lend_fake_input() {
    local entry=$1 program=$2
    local installed
    installed="$work/home/.local/share/applications/$(basename "$program").desktop"
    grep -q '^X-KDE-Wayland-Interfaces=.*org_kde_kwin_fake_input' "$entry" ||
        fail "$entry does not ask KWin for its fake input"
    sed "s|^Exec=[^ ]*|Exec=$program|" "$entry" >"$installed"
    local report
    report=$(desktop-file-validate "$installed" 2>&1) || fail "desktop-file-validate: $report"
}

start_session() {
    # Debian's kwin_wayland carries a file capability (cap_sys_resource)
    # that a container refuses to execute; a copy has none and still
    # starts, under the same name, which KWin's start-up looks for.
    mkdir -p "$work/kwin"
    cp "$(command -v kwin_wayland)" "$work/kwin/kwin_wayland"
    session_prefix
    "${prefix[@]}" QT_LOGGING_RULES='kwin_core.debug=true' \
        "$work/kwin/kwin_wayland" --virtual --socket wayland-sorviken --width 1024 --height 768 \
        >"$work/kwin.log" 2>&1 &
    await_compositor KWin $! "$work/kwin.log" 20 find_display
    # KWin tells a data control client of no clipboard while there is none,
    # and wl-paste waits for one: the session starts with a text there.
    printf 'the session has started\n' | run_as_user wl-copy
    log "KWin runs on $session_display"
}

# hold_keyboard KEYS_TOOL: keeps a fake input device for the whole
# session, as a real keyboard is there; KWin refusing the tool its fake
# input shows in the tool's log.
hold_keyboard() {
    start_program keyboard "$1" --hold
    local pid=$program_pid
    authorized() {
        kill -0 "$pid" 2>/dev/null ||
            fail "the keyboard tool ended: $(cat "$work/keyboard.log") $(grep -m 3 'X-KDE-Wayland-Interfaces' "$work/kwin.log")"
        grep -q "authorized.*$(basename "$1").*org_kde_kwin_fake_input" "$work/kwin.log"
    }
    wait_until "KWin to lend the keyboard tool its fake input" authorized "$1"
}

# wait_for_focus NAME PID: KWin activates a new window, and no list of
# windows is lent to the shell; the typing that follows is read back until
# it arrives, which shows that the program has the focus. The editors run
# here give themselves their own name as app id (focused_app_id).
wait_for_focus() {
    focused_app_id=$1
    log "$1 (process $2) started"
}

# type_text TEXT: letters and spaces, key by key, through the keys tool.
type_text() {
    local keys=() character
    while IFS= read -r -n 1 character; do
        case $character in
        ' ') keys+=(Space) ;;
        *) keys+=("$character") ;;
        esac
    done < <(printf '%s' "$1")
    run_as_user "$keys_tool" "${keys[@]}"
}

# No screen capture is lent either: the tests keep no screenshot under KWin.
screenshot() { :; }
