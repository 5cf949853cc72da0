# Sourced by the GNOME end-to-end tests: starts GNOME Shell headless
# (gnome-shell --headless --wayland --virtual-monitor) with a session bus
# and a system bus of its own and a scratch home, and runs programs in it.
# Offers what ../wayland/wayland_session.sh does, and start_session,
# install_extension, enable_extension, watch_fixes, press_hotkey, keys,
# hold_focus (mutter's remote desktop: a
# person's keyboard), call_shell and screenshot.
#
# In a container, GNOME Shell takes a /run/systemd that it finds for a
# running systemd and waits on a user session that is not there: the test
# runs in a mount namespace of its own with /run/systemd hidden.

test_name=${test_name:-gnome}
if [ -e /run/systemd ] && [ -z "${SORVIKEN_E2E_OWN_MOUNTS:-}" ]; then
    if unshare --mount --propagation private true 2>/dev/null; then
        SORVIKEN_E2E_OWN_MOUNTS=1 exec unshare --mount --propagation private bash "$0" "$@"
    elif unshare --user --map-root-user --mount --propagation private true 2>/dev/null; then
        SORVIKEN_E2E_OWN_MOUNTS=1 exec unshare --user --map-root-user --mount \
            --propagation private bash "$0" "$@"
    fi
    printf 'SKIP %s: %s\n' "$test_name" "GNOME Shell needs /run/systemd hidden, and no mount namespace of our own can be made here"
    exit 77
fi
if [ -n "${SORVIKEN_E2E_OWN_MOUNTS:-}" ] && [ -e /run/systemd ]; then
    mount -t tmpfs -o mode=755 none /run/systemd 2>/dev/null || {
        printf 'SKIP %s: %s\n' "$test_name" "GNOME Shell needs /run/systemd hidden, and it cannot be covered here"
        exit 77
    }
fi

source "$(dirname "${BASH_SOURCE[0]}")/../wayland/wayland_session.sh"

for tool in gnome-shell gnome-extensions gjs dbus-daemon gdbus Xwayland; do
    command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/setup.sh"
done

gnome_tests_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# A bus of its own: "session" with the services installed, for dconf and
# the shell's helpers, or "system", which offers none, as the shell only
# asks it for what may be missing.
start_bus() {
    local kind=$1 config=$work/$1-bus.conf
    if [ "$kind" = session ]; then
        cat >"$config" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$work/run/bus</listen>
  <standard_session_servicedirs/>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    else
        cat >"$config" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$work/system_bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    fi
    session_prefix
    "${prefix[@]}" dbus-daemon --nofork --config-file="$config" >"$work/$kind-bus.log" 2>&1 &
    program_pids+=($!)
}

bus_up() { [ -S "$1" ]; }

start_session() {
    session_variables+=(DBUS_SESSION_BUS_ADDRESS="unix:path=$work/run/bus"
        DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/system_bus"
        XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland
        XDG_DATA_DIRS=/usr/local/share:/usr/share)
    start_bus session
    start_bus system
    local deadline=$((SECONDS + 20))
    until bus_up "$work/run/bus" && bus_up "$work/system_bus"; do
        [ "$SECONDS" -lt "$deadline" ] || skip "no bus of our own could start: $(cat "$work"/*-bus.log)"
        sleep 0.05
    done
    session_prefix
    # Xwayland, started when an X11 client first connects, as in a user's
    # session; gnome_xwayland=0 before sourcing leaves it out.
    local x11=()
    [ "${gnome_xwayland:-1}" -eq 1 ] || x11=(--no-x11)
    "${prefix[@]}" gnome-shell --headless --wayland "${x11[@]}" --virtual-monitor 1280x1024 \
        --wayland-display wayland-sorviken >"$work/gnome-shell.log" 2>&1 &
    session_display=wayland-sorviken
    # Within the 20 s that the buses had too.
    await_compositor "GNOME Shell" $! "$work/gnome-shell.log" $((deadline - SECONDS)) shell_started
    log "GNOME Shell runs on $session_display"
}

# xwayland_variables: the variables that run an X11 program on the shell's
# Xwayland, in the array "xwayland": the display the shell listens on, and
# the authority file it wrote for its programs.
xwayland_variables() {
    local display auth
    display=$(grep -o 'Using public X11 display :[0-9]*' "$work/gnome-shell.log" | grep -o ':[0-9]*$' | head -n 1)
    auth=$(ls "$work/run"/.mutter-Xwaylandauth.* 2>/dev/null | head -n 1)
    [ -n "$display" ] && [ -n "$auth" ] || fail "the shell offers no Xwayland: $(tail -n 3 "$work/gnome-shell.log")"
    xwayland=(DISPLAY="$display" XAUTHORITY="$auth")
}

# The programs of ours that the extension runs (the converter, the
# clipboard's keeper) write to the shell's standard error: a sanitizer's
# report there fails the test.
expect_no_sanitizer_reports() {
    local reports
    reports=$(grep -E 'ERROR: (Address|Leak|Undefined|Thread)Sanitizer|runtime error:' \
        "$work/gnome-shell.log" | head -n 5) || true
    [ -z "$reports" ] || fail "a program of ours that the extension ran reported: $reports"
}

shell_started() {
    [ -S "$work/run/wayland-sorviken" ] && grep -q 'GNOME Shell started' "$work/gnome-shell.log"
}

# call_shell DESTINATION PATH METHOD ARGS...: a method call on the session
# bus, its answer on standard output.
call_shell() {
    local destination=$1 path=$2 method=$3
    shift 3
    run_as_user gdbus call --session --dest "$destination" --object-path "$path" \
        --method "$method" "$@"
}

name_owned() {
    call_shell org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner "$1" |
        grep -q true
}

# install_extension DIR: the built extension into the scratch home, where
# the shell looks for a user's extensions when it starts.
install_extension() {
    local uuid
    uuid=$(basename "$1")
    mkdir -p "$work/home/.local/share/gnome-shell/extensions"
    cp -r "$1" "$work/home/.local/share/gnome-shell/extensions/$uuid"
    extension_uuid=$uuid
}

# enable_extension: as a user does, then waits until its interface is on
# the bus.
enable_extension() {
    run_as_user gnome-extensions enable "$extension_uuid" || fail "gnome-extensions enable failed"
    wait_until "the extension to take its bus name" name_owned org.sorviken.Sorviken.Shell
}

# Watches the extension's FixFinished signal, a line for each fix it ends.
watch_fixes() {
    start_program fixes stdbuf -oL gdbus monitor --session --dest org.sorviken.Sorviken.Shell \
        --object-path /org/sorviken/Sorviken/Shell
    wait_until "the watch of the extension's fixes" grep -q "Monitoring signals" "$work/fixes.log"
}

fixes_finished() { grep -c "FixFinished" "$work/fixes.log" || true; }
more_fixes_than() { [ "$(fixes_finished)" -gt "$1" ]; }

# press_hotkey OUTCOME: presses Pause as a person does, waits until the fix
# it starts is over, and checks how it went (replaced, nothing-selected…).
press_hotkey() {
    local before
    before=$(fixes_finished)
    keys tap Pause
    wait_until "the hotkey's fix to finish" more_fixes_than "$before"
    local finished
    finished=$(grep FixFinished "$work/fixes.log" | tail -n 1)
    [[ $finished == *"('$1',"* ]] || fail "the hotkey's fix did not end as $1: $finished"
}

# The keyboard: a remote desktop session held by remote_keys.js, which
# takes one command a line (see there) and answers each.
start_keyboard() {
    mkfifo "$work/keys.in" "$work/keys.out"
    # The fifos are opened by the started program, not here, where opening
    # one end waits for the other.
    start_program keyboard bash -c 'exec gjs "$1" <"$2" >"$3"' keyboard \
        "$gnome_tests_dir/remote_keys.js" "$work/keys.in" "$work/keys.out"
    exec 7>"$work/keys.in" 8<"$work/keys.out"
}

# The app id and class of the window with the keyboard focus, as the shell
# tells them (focused_window.js).
focused_window() { run_as_user gjs "$gnome_tests_dir/focused_window.js" 2>/dev/null; }

# hold_focus: from now on, keys go out only while the window that has the
# focus now has it. wl-copy and wl-paste take the focus for a moment, as
# GNOME offers them the clipboard only so; a key meanwhile would be lost.
focus_holder=""
hold_focus() {
    focus_holder=$(focused_window)
    [ -n "$focus_holder" ] || fail "no window has the focus to hold"
}
has_focus_back() {
    observed=$(focused_window)
    [ "$observed" = "$focus_holder" ]
}

# keys COMMAND ARGS...: tap KEY..., chord KEY..., type TEXT.
keys() {
    local answer
    if [ -n "$focus_holder" ]; then
        local seen=$observed
        wait_until "$focus_holder to have the focus back" has_focus_back
        observed=$seen
    fi
    printf '%s\n' "$*" >&7
    read -r -t "$timeout_seconds" answer <&8 || fail "the keyboard did not answer: $(cat "$work/keyboard.log")"
    [ "$answer" = done ] || fail "the keyboard: $answer"
}

# screenshot NAME: the whole screen, through the shell, kept in the
# artifacts folder.
screenshot() {
    local file=$work/shots/$1.png
    run_as_user gjs "$gnome_tests_dir/screenshot.js" "$file" &&
        [ -s "$file" ] && mkdir -p "$artifacts" && cp "$file" "$artifacts/"
}

failure_screenshot() { screenshot "$test_name.failure"; }

