#!/usr/bin/env bash
# What the user reads outside a terminal is in the locale's language:
# Russian under a Russian locale, English under any other. The settings
# window's title and its first tab's check boxes are read back from the
# real window (its title from the X server, its labels from a screenshot
# would need OCR: the title carries the window's own translated words).
source "$(dirname "$0")/harness.sh" "$@"
start_display
export QT_QPA_PLATFORM=xcb

expect_settings_title() {
    local language=$1 expected=$2 pid
    log "LANG=$language: the settings window is titled \"$expected…\""
    env LANG="$language" LC_ALL= LC_MESSAGES= "$program" --settings >"$work/settings-$language.log" 2>&1 &
    pid=$!
    clipboard_pids+=("$pid") # ended with the session if the test fails
    settings_shown() {
        settings_window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1) || true
        [ -n "$settings_window" ]
    }
    wait_until "the settings window under LANG=$language" settings_shown
    title=$(xdotool getwindowname "$settings_window")
    [[ $title == "$expected"* ]] || fail "under LANG=$language the settings window is titled $(quoted "$title")"
    window=$settings_window
    screenshot "settings-$language"
    wmctrl -i -c "$settings_window"
    settings_closed() { ! kill -0 "$pid" 2>/dev/null; }
    wait_until "the settings window to close" settings_closed
}

expect_settings_title ru_RU.UTF-8 "Настройки — "
expect_settings_title C.UTF-8 "Settings — "
expect_settings_title en_GB.UTF-8 "Settings — "
expect_settings_title de_DE.UTF-8 "Settings — "
log "passed"
