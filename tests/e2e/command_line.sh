#!/usr/bin/env bash
# Both programs answer their command lines as well-behaved commands: the
# status and the first line said for --help, --version, unknown, repeated
# and abbreviated options, without a display, with one that does not
# answer, and with one that does. Nothing here may abort.
# SORVIKEN_CONVERT names the built sorviken-convert.
source "$(dirname "$0")/harness.sh" "$@"
convert=${SORVIKEN_CONVERT:?the built sorviken-convert}
mkdir -m 700 "$work/runtime-silent"

# A display number that no server holds, for a display that does not answer.
silent_display=
for number in $(seq 500 599); do
    if [ ! -e "/tmp/.X11-unix/X$number" ] && [ ! -e "/tmp/.X$number-lock" ]; then
        silent_display=:$number
        break
    fi
done
[ -n "$silent_display" ] || fail "no free display number between 500 and 599"

# run_in ENVIRONMENT PROGRAM ARGUMENT...: runs PROGRAM in the environment
# named, its output in $work/out and $work/err; sets "status".
run_in() {
    local environment=$1 name=$2
    shift 2
    local path=$program
    [ "$name" = sorviken-convert ] && path=$convert
    local settings=(-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
    case $environment in
    none) ;;
    empty) settings+=(DISPLAY=) ;;
    silent-x) settings+=(DISPLAY="$silent_display") ;;
    silent-wayland) settings+=(WAYLAND_DISPLAY=sorviken-no-compositor XDG_RUNTIME_DIR="$work/runtime-silent") ;;
    live) settings+=(DISPLAY="$session_display") ;;
    *) fail "no environment $environment" ;;
    esac
    status=0
    env "${settings[@]}" "$path" "$@" </dev/null >"$work/out" 2>"$work/err" || status=$?
}

# matches LINE PATTERN: LINE is PATTERN, where each "…" in PATTERN stands for
# any text.
matches() {
    local line=$1 pattern=$2 part
    if [[ $pattern != *…* ]]; then
        [ "$line" = "$pattern" ]
        return
    fi
    part=${pattern%%…*}
    [[ $line == "$part"* ]] || return 1
    line=${line#"$part"}
    pattern=${pattern#*…}
    while [[ $pattern == *…* ]]; do
        part=${pattern%%…*}
        [[ $line == *"$part"* ]] || return 1
        line=${line#*"$part"}
        pattern=${pattern#*…}
    done
    [[ $line == *"$pattern" ]]
}

# expect ENVIRONMENT STATUS FIRST-LINE PROGRAM ARGUMENT...: the first line
# is that of standard output on success and of standard error otherwise,
# and the other stream says nothing (errors may add the usage after the
# first line). FIRST-LINE is a pattern for matches.
expect() {
    local environment=$1 expected_status=$2 expected_line=$3
    shift 3
    local shown="$* ($environment)"
    run_in "$environment" "$@"
    local said=$work/err quiet=$work/out
    [ "$expected_status" -eq 0 ] && said=$work/out quiet=$work/err
    local line
    line=$(head -n 1 "$said")
    [ "$status" -eq "$expected_status" ] ||
        fail "$shown ended with status $status, expected $expected_status; it said $(quoted "$(cat "$work/out" "$work/err")")"
    matches "$line" "$expected_line" || fail "$shown first said $(quoted "$line"), expected $(quoted "$expected_line")"
    [ ! -s "$quiet" ] || fail "$shown also said $(quoted "$(cat "$quiet")")"
    log "ok: $shown: $status, $line"
}

usage="Usage: sorviken [QT-OPTION...]"
convert_usage="Usage: sorviken-convert (--full | --eng-rus | --rus-eng | --auto) [--encoding NAME] [--no-user-words] [FILE...]"
no_session="sorviken: no graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set)"

# The command lines that need no display give the same answer with one and
# without.
answers_with_and_without_a_display() {
    local environment=$1
    expect "$environment" 0 "$usage" sorviken --help
    expect "$environment" 0 "$usage" sorviken --he
    expect "$environment" 0 "sorviken (Сорвикен) …" sorviken --version
    expect "$environment" 0 "$usage" sorviken -platform offscreen --help
    expect "$environment" 2 "sorviken: unrecognized option '--frobnicate'" sorviken --frobnicate
    expect "$environment" 2 "sorviken: unrecognized option '--verbose'" sorviken --fix-selection --verbose
    expect "$environment" 2 "sorviken: option '--h' is ambiguous; possibilities: '--hotkey' '--help'" sorviken --h
    expect "$environment" 2 "sorviken: only one direction can be given, but got --full and --eng-rus" \
        sorviken --fix-selection --full --eng
    expect "$environment" 2 "sorviken: option '--hotkey' requires an argument" sorviken --background --hotkey
    expect "$environment" 2 "sorviken: --fix-selection takes no argument 'notes.txt'" sorviken --fix-selection notes.txt
    expect "$environment" 0 "$convert_usage" sorviken-convert --help
    expect "$environment" 0 "sorviken-convert (Сорвикен) …" sorviken-convert --version
    expect "$environment" 2 "sorviken-convert: unrecognized option '--frobnicate'" sorviken-convert --full --frobnicate
    expect "$environment" 2 "sorviken-convert: option '--e' is ambiguous; possibilities: '--eng-rus' '--encoding'" \
        sorviken-convert --e
    expect "$environment" 2 "sorviken-convert: only one direction can be given, but got --full and --rus-eng" \
        sorviken-convert --full --rus
    expect "$environment" 0 "" sorviken-convert --full --full
    expect "$environment" 0 "" sorviken-convert --eng
}

answers_with_and_without_a_display none

log "without a display"
expect none 1 "$no_session" sorviken
expect none 1 "$no_session" sorviken --background
expect none 1 "$no_session" sorviken -style fusion --background --hotkey F9
expect none 1 "sorviken: …" sorviken --fix-selection --eng
expect none 1 "sorviken: no graphical session for the platform xcb (DISPLAY is not set)" sorviken -platform xcb
expect empty 1 "sorviken: no graphical session (DISPLAY is empty and WAYLAND_DISPLAY is not set)" sorviken
expect empty 1 "sorviken: …" sorviken --fix-selection
log "with displays that do not answer"
expect silent-x 1 "sorviken: no graphical session (the X display $silent_display does not answer)" sorviken
expect silent-x 1 "sorviken: no graphical session (the X display $silent_display does not answer)" \
    sorviken --background
expect silent-x 1 "sorviken: …$silent_display…" sorviken --fix-selection
expect silent-wayland 1 "sorviken: no graphical session (the Wayland display sorviken-no-compositor does not answer)" \
    sorviken

log "with a display"
start_display
answers_with_and_without_a_display live
# Nothing is focused and nothing selected: the fix says so and fails.
expect live 1 "sorviken: …" sorviken --fix-selection --rus
