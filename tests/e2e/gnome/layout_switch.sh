#!/usr/bin/env bash
# The input source switched with the fix under a real GNOME Shell, through
# the package's extension, in mousepad: the user's sources are us and ru in
# the order LAYOUTS (us,ru or ru,us), the first one active as the shell
# starts. Keys go by their keycodes, as a keyboard sends them, so that what
# they type is the active source's. With us,ru: after the hotkey's fix of
# "ghbdtn vbh" the key of A types ф, after the second press a again; with
# ru,us the same for "руддщ", the other way. Then the command's fix of a
# text whose last word was typed on the other source switches by that
# word; with --no-layout-switch, or the extension's setting switch-layout
# off, the source stays. The sources as the extension lists them for the
# program (InputSources), and one activated (ActivateInputSource).
# The user's list of sources is never changed.
#
#   layout_switch.sh LAYOUTS SORVIKEN EXTENSION_DIR ARTIFACTS
set -euo pipefail

layouts=$1 sorviken=$2 extension=$3 artifacts=$4
test_name="gnome.layout_switch.$layouts"
source "$(dirname "$0")/gnome_session.sh"
command -v mousepad >/dev/null || fail "mousepad is missing: run scripts/setup.sh"
command -v gsettings >/dev/null || fail "gsettings is missing: run scripts/setup.sh"
sorviken=$(copy_binary "$sorviken")
install_extension "$extension"
start_session

# The shell starts on the first source, as a user's session does.
case $layouts in
us,ru) sources="[('xkb', 'us'), ('xkb', 'ru')]" ;;
ru,us) sources="[('xkb', 'ru'), ('xkb', 'us')]" ;;
*) fail "no such layouts: $layouts" ;;
esac
run_as_user gsettings set org.gnome.desktop.input-sources sources "$sources"
schemas=(--schemadir "$work/home/.local/share/gnome-shell/extensions/$extension_uuid/schemas")

# Evdev key codes: Ctrl, A, S, End, BackSpace, Pause, X; and the keys of
# "ghbdtn vbh" and "hello", as on the US keyboard.
ctrl=29 key_a=30 key_s=31 key_end=107 backspace=14 pause=119 key_x=45
ghbdtn_vbh_keys=(34 35 48 32 20 49 57 47 48 35)
hello_keys=(35 18 38 38 24)
space=57

document=$work/home/document.txt
: >"$document"
saved_is() {
    keys code $ctrl $key_s
    observed=$(cat "$document")
    [ "$observed" = "$1" ]
}
primary_is() {
    observed=$(run_as_user timeout 5 wl-paste --primary -n 2>&1) && [ "$observed" = "$1" ]
}
select_all() {
    selected_all() {
        keys code $ctrl $key_a
        primary_is "$1"
    }
    wait_until "the selection of all" selected_all "$1"
}
# fix_by_hotkey: Pause, as press_hotkey presses it, by its keycode.
fix_by_hotkey() {
    local before
    before=$(fixes_finished)
    keys code $pause
    wait_until "the hotkey's fix to finish" more_fixes_than "$before"
    local finished
    finished=$(grep FixFinished "$work/fixes.log" | tail -n 1)
    [[ $finished == *"('replaced',"* ]] || fail "the hotkey's fix did not replace the selection: $finished"
}
# expect_typed TEXT: the key of A typed at the end; the document then holds
# TEXT, and the key is taken back.
expect_typed() {
    keys code $ctrl $key_end
    keys code $key_a
    wait_until "the key of A typed as the active source has it" saved_is "$1"
    keys code $backspace
}

enable_extension
watch_fixes
start_keyboard
keys tap Escape
start_program editor env GDK_BACKEND=wayland mousepad "$document"
# Keys reach the editor once its window has the focus: a key, pressed
# again until it is saved.
editor_has_focus() {
    keys code $key_x
    keys code $ctrl $key_s
    [ -s "$document" ]
}
wait_until "mousepad to take the keyboard" editor_has_focus
hold_focus
# type_keys CODE...: each key in turn, over the whole text.
type_keys() {
    keys code $ctrl $key_a
    local key
    for key in "$@"; do keys code "$key"; done
}

if [ "$layouts" = us,ru ]; then
    # On the US source: "ghbdtn vbh", meant for the Russian one.
    type_keys "${ghbdtn_vbh_keys[@]}"
    wait_until "the typed text" saved_is "ghbdtn vbh"
    expect_typed "ghbdtn vbha"

    log "$layouts: the hotkey's fix into Cyrillic leaves the Russian source active"
    select_all "ghbdtn vbh"
    fix_by_hotkey
    wait_until "the fixed text" saved_is "привет мир"
    expect_typed "привет мирф"

    log "$layouts: the second press gives back the text and the US source"
    select_all "привет мир"
    fix_by_hotkey
    wait_until "the text given back" saved_is "ghbdtn vbh"
    expect_typed "ghbdtn vbha"
    now="ghbdtn vbh" first="привет мир" second_keys=("${hello_keys[@]}") second="руддщ" fixed="hello" key="a"
else
    # On the Russian source: "руддщ", meant for the US one.
    type_keys "${hello_keys[@]}"
    wait_until "the typed text" saved_is "руддщ"
    expect_typed "руддщф"

    log "$layouts: the hotkey's fix into Latin leaves the US source active"
    select_all "руддщ"
    fix_by_hotkey
    wait_until "the fixed text" saved_is "hello"
    expect_typed "helloa"

    log "$layouts: the second press gives back the text and the Russian source"
    select_all "hello"
    fix_by_hotkey
    wait_until "the text given back" saved_is "руддщ"
    expect_typed "руддщф"
    now="руддщ" first="hello" second_keys=("${ghbdtn_vbh_keys[@]:0:6}") second="ghbdtn" fixed="привет" key="ф"
fi

log "$layouts: the command's fix of a text whose last word was typed on the other source"
select_all "$now"
fix_by_hotkey
wait_until "the fixed text" saved_is "$first"
keys code $ctrl $key_end
for code in $space "${second_keys[@]}"; do keys code "$code"; done
wait_until "the last word typed" saved_is "$first $second"
select_all "$first $second"
run_as_user "$sorviken" --fix-selection >"$work/fix.out" 2>"$work/fix.err" ||
    fail "the command's fix failed: $(cat "$work/fix.err")"
wait_until "the fixed text" saved_is "$first $fixed"
expect_typed "$first $fixed$key"

log "$layouts: --no-layout-switch keeps the source for the command's fix"
select_all "$first $fixed"
run_as_user "$sorviken" --fix-selection --no-layout-switch >"$work/fix.out" 2>"$work/fix.err" ||
    fail "the command's fix failed: $(cat "$work/fix.err")"
wait_until "the text given back" saved_is "$first $second"
expect_typed "$first $second$key"
select_all "$first $second"
run_as_user "$sorviken" --fix-selection --no-layout-switch >"$work/fix.out" 2>"$work/fix.err" ||
    fail "the command's fix failed: $(cat "$work/fix.err")"
wait_until "the fixed text" saved_is "$first $fixed"
expect_typed "$first $fixed$key"

log "$layouts: the sources as the extension lists them for the program, and one activated"
listed=$(call_shell org.sorviken.Sorviken.Shell /org/sorviken/Sorviken/Shell \
    org.sorviken.Sorviken.Shell.InputSources)
case $layouts in
us,ru) expected_list="([('us', 'English (US)'), ('ru', 'Russian')]," ;;
ru,us) expected_list="([('ru', 'Russian'), ('us', 'English (US)')]," ;;
esac
[[ $listed == "$expected_list"* ]] || fail "the extension listed $listed"
active=${listed##*, }
active=${active%)}
other=$((1 - active))
[ "$(call_shell org.sorviken.Sorviken.Shell /org/sorviken/Sorviken/Shell \
    org.sorviken.Sorviken.Shell.ActivateInputSource "$other")" = "(true,)" ] ||
    fail "the extension did not activate the source $other"
listed_active() {
    observed=$(call_shell org.sorviken.Sorviken.Shell /org/sorviken/Sorviken/Shell \
        org.sorviken.Sorviken.Shell.InputSources)
    [[ $observed == *", $1)" ]]
}
wait_until "the source $other to be active" listed_active "$other"
[ "$(call_shell org.sorviken.Sorviken.Shell /org/sorviken/Sorviken/Shell \
    org.sorviken.Sorviken.Shell.ActivateInputSource 7)" = "(false,)" ] ||
    fail "the extension activated a source it does not have"
call_shell org.sorviken.Sorviken.Shell /org/sorviken/Sorviken/Shell \
    org.sorviken.Sorviken.Shell.ActivateInputSource "$active" >/dev/null
wait_until "the source $active to be active again" listed_active "$active"

log "$layouts: with switch-layout off the source stays"
run_as_user gsettings "${schemas[@]}" set org.sorviken.shell switch-layout false
select_all "$first $fixed"
fix_by_hotkey
wait_until "the text given back" saved_is "$first $second"
expect_typed "$first $second$key"

observed=$(run_as_user gsettings get org.gnome.desktop.input-sources sources)
[ "$observed" = "$sources" ] || fail "the user's sources changed from $sources to $observed"
expect_no_sanitizer_reports
