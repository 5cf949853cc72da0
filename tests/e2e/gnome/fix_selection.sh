#!/usr/bin/env bash
# Fixing the selection under a real GNOME Shell, started headless, through
# the package's GNOME Shell extension, in an editor we did not write: the
# real hotkey (Pause) pressed through mutter's remote desktop as a person's
# key arrives, and `sorviken --fix-selection`, which asks the extension over
# the session bus. The document is read back from its file, saved with
# Ctrl+S; the clipboard with wl-paste.
#
#   fix_selection.sh EDITOR SCENARIO SORVIKEN EXTENSION_DIR ARTIFACTS
#
# EDITOR: gnome-text-editor (GTK 4), mousepad (GTK 3) or kwrite (Qt 5, which
# copies its current line when nothing is selected), all native Wayland, or
# mousepad-x11, an X11 program on the shell's Xwayland, or focuswriter
# (Qt 6).
# SCENARIO:
#   fix               a selection fixed by the hotkey, given back by a second
#                     press, fixed by the command; the clipboard, text and
#                     then an image (and in gnome-text-editor 3 MB of text),
#                     back afterwards in every type; the command's answer
#                     before the extension is enabled, and with the overview
#                     open
#   nothing_selected  nothing changes where the line ends as meant, nor with
#                     a direction given that changes none of its words; the
#                     mistyped words before the caret are fixed by the
#                     hotkey, the caret left where it was, and by a
#                     direction given
#                     (in kwrite, whose copy of its line is no selection,
#                     the hotkey changes nothing either)
#   converter         a converter that writes nothing, too little, or is
#                     killed by a signal: nothing pasted, the clipboard back,
#                     the reason named
#   settings          another key and direction in the extension's settings,
#                     set with gsettings as the README shows; in a session
#                     without Xwayland, where the shell keeps the clipboard
#                     itself, in the one type of its own clipboards
#   disable           the extension turned off while the converter works:
#                     the fix ends, the clipboard back, nothing left running
#   empty             an empty clipboard stays empty after a fix
#   history           a history extension that sets each new clipboard again
#                     as its own: the clipboard still comes back
#   x11_watcher       an X11 watcher on the shell's Xwayland that takes each
#                     new clipboard at once: fixed, and the clipboard back
#   slow_paste        (slow-editor, busy 1 s in its paste) the conversion is
#                     pasted, not the old clipboard
#   slow_copy         (slow-editor, busy 4 s in its copy) nothing changes, and
#                     its late copies do not stay on the clipboard
#   password          (slow-editor, a password field) refused, nothing touched
#   hidden_field      (slow-editor, a field that hides its text and refuses
#                     the copy, but does not say it holds a password) nothing
#                     selected: what Shift+Home selected is collapsed, so
#                     that the next key typed replaces nothing
# A scenario name ending in _no_x11 runs it without Xwayland.
# Elsewhere the clipboard comes back in every type it had, kept by the
# package's keeper on the shell's Xwayland.
set -euo pipefail

editor=$1 scenario=$2 sorviken=$3 extension=$4 artifacts=$5
test_name="gnome.$editor.$scenario"
[ "$scenario" != settings ] || gnome_xwayland=0
if [[ $scenario == *_no_x11 ]]; then
    gnome_xwayland=0
    scenario=${scenario%_no_x11}
fi
source "$(dirname "$0")/gnome_session.sh"

program=${editor%-x11} # mousepad-x11: mousepad on the shell's Xwayland
[ "$program" != slow-editor ] || program=gjs
command -v "$program" >/dev/null || fail "$program is missing: run scripts/setup.sh"
for tool in wl-copy wl-paste; do
    command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/setup.sh"
done
sorviken=$(copy_binary "$sorviken")

install_extension "$extension"
# Read by the shell as it starts.
if [ "$scenario" = converter ] || [ "$scenario" = disable ]; then
    # A converter of our own that goes wrong as $work/convert-mode says, or
    # works until told to stop (hang).
    cat >"$work/fake-convert" <<SCRIPT
#!/bin/sh
cat >/dev/null
case \$(cat "$work/convert-mode") in
empty) exit 0 ;;
short) printf 'x' ; exit 0 ;;
signal) kill -KILL \$\$ ;;
hang) echo \$\$ >"$work/converter.pid"; exec sleep 120 ;;
esac
SCRIPT
    chmod 755 "$work/fake-convert"
    metadata="$work/home/.local/share/gnome-shell/extensions/$extension_uuid/metadata.json"
    python3 - "$metadata" "$work/fake-convert" <<'PYTHON'
import json, sys
path, converter = sys.argv[1], sys.argv[2]
with open(path) as f:
    metadata = json.load(f)
metadata["sorviken-convert"] = converter
with open(path, "w") as f:
    json.dump(metadata, f)
PYTHON
fi
if [ "$scenario" = history ]; then
    cp -r "$gnome_tests_dir/history_extension" \
        "$work/home/.local/share/gnome-shell/extensions/history@tests.sorviken.org"
fi
start_session

document=$work/home/document.txt
: >"$document"

# The document as saved now.
saved_is() {
    keys chord Control_L s
    observed=$(cat "$document")
    [ "$observed" = "$1" ]
}

clipboard_is() {
    observed=$(run_as_user timeout 5 wl-paste -n 2>&1) && [ "$observed" = "$1" ]
}

clipboard_image_is() {
    run_as_user timeout 5 wl-paste -t image/png >"$work/pasted.png" 2>/dev/null &&
        cmp -s "$work/pasted.png" "$1"
}

# The clipboard's MIME types, sorted, less the X11 selection protocol's
# own targets, which the shell lists too where its Xwayland holds the
# clipboard, as for every X11 program's.
clipboard_types() {
    run_as_user timeout 5 wl-paste -l | grep -vxE 'TARGETS|TIMESTAMP|MULTIPLE' | sort | tr '\n' ' '
}

clipboard_types_are() {
    observed=$(clipboard_types 2>&1) && [ "$observed" = "$1" ]
}

# Each of the clipboard's types holds TEXT.
clipboard_text_in_every_type() {
    local type
    for type in $(clipboard_types); do
        observed="$type: $(run_as_user timeout 5 wl-paste -n -t "$type" 2>&1)"
        [ "$observed" = "$type: $1" ] || return 1
    done
}

# clipboard_back TEXT TYPES: the clipboard as it was, in every type.
clipboard_back() {
    wait_until "the clipboard to come back" clipboard_is "$1"
    wait_until "every type of the clipboard to come back" clipboard_types_are "$2"
    wait_until "every type to hold the text" clipboard_text_in_every_type "$1"
}

overview_is() {
    observed=$(call_shell org.gnome.Shell /org/gnome/Shell org.freedesktop.DBus.Properties.Get \
        org.gnome.Shell OverviewActive 2>&1) && [ "$observed" = "(<$1>,)" ]
}

primary_is() {
    observed=$(run_as_user timeout 5 wl-paste --primary -n 2>&1) && [ "$observed" = "$1" ]
}

# select_all TEXT: Ctrl+A, until the editor shows TEXT selected (its
# primary selection), as a person sees the selection before the key. The
# key goes again while it does not: a key can be lost while the focus comes
# back from a clipboard tool that took it for a moment, and Ctrl+A again
# changes nothing.
select_all() {
    selected_all() {
        keys chord Control_L a
        primary_is "$1"
    }
    wait_until "the selection of all" selected_all "$1"
}

# fix_by_command EXPECTED_STATUS [OPTIONS]: runs the command in the session.
fix_by_command() {
    local expected=$1 status=0
    shift
    run_as_user "$sorviken" --fix-selection "$@" >"$work/fix.out" 2>"$work/fix.err" || status=$?
    [ "$status" -eq "$expected" ] ||
        fail "sorviken --fix-selection $* ended with $status, not $expected: $(cat "$work/fix.err")"
}

if [ "$scenario" = fix ]; then
    # Not enabled yet: the command says how, and changes nothing.
    fix_by_command 1
    grep -q "gnome-extensions enable $extension_uuid" "$work/fix.err" ||
        fail "the command does not say how to enable the extension: $(cat "$work/fix.err")"
fi
if [ "$scenario" = settings ]; then
    # Set before the extension starts, which binds the key it finds.
    schemas=(--schemadir "$work/home/.local/share/gnome-shell/extensions/$extension_uuid/schemas")
    run_as_user gsettings "${schemas[@]}" set org.sorviken.shell fix-selection-hotkey "['<Control><Shift>k']"
    run_as_user gsettings "${schemas[@]}" set org.sorviken.shell direction eng-rus
fi
enable_extension
if [ "$scenario" = history ]; then
    run_as_user gnome-extensions enable history@tests.sorviken.org ||
        fail "the history extension could not be enabled"
    history_on() { grep -q "history re-setter" "$work/gnome-shell.log"; }
fi
watch_fixes
start_keyboard
# GNOME Shell starts in its overview; Escape leaves it for the desktop.
keys tap Escape

case $editor in
mousepad) start_program editor env GDK_BACKEND=wayland mousepad "$document" ;;
mousepad-x11)
    xwayland_variables
    start_program editor env GDK_BACKEND=x11 "${xwayland[@]}" mousepad "$document"
    ;;
kwrite) start_program editor env QT_QPA_PLATFORM=wayland kwrite "$document" ;;
slow-editor)
    slow=(--paste-busy 1000)
    [ "$scenario" != slow_copy ] || slow=(--copy-busy 4000)
    [ "$scenario" != password ] || slow=(--password)
    [ "$scenario" != hidden_field ] || slow=(--hidden)
    start_program editor env GDK_BACKEND=wayland stdbuf -oL gjs "$gnome_tests_dir/slow_editor.js" \
        "$document" "${slow[@]}"
    ;;
focuswriter) start_program editor env QT_QPA_PLATFORM=wayland focuswriter "$document" ;;
*) start_program editor env GDK_BACKEND=wayland "$editor" --standalone "$document" ;;
esac
# Keys reach the editor once its window has the focus: a letter, typed
# again until it is saved.
editor_has_focus() {
    keys type x
    keys chord Control_L s
    [ -s "$document" ]
}
wait_until "$editor to take the keyboard" editor_has_focus
hold_focus
keys chord Control_L a

if [ "$scenario" = fix ]; then
    keys type ghbdtn vbh
    wait_until "the typed text" saved_is "ghbdtn vbh"
    printf 'keep me' | run_as_user wl-copy
    wait_until "the clipboard to hold text" clipboard_is "keep me"
    types_before=$(clipboard_types)
    [[ $types_before == *" "*" "* ]] || fail "wl-copy offers the text in one type only: $types_before"

    select_all "ghbdtn vbh"
    press_hotkey replaced
    wait_until "the hotkey to fix the selection" saved_is "привет мир"
    clipboard_back "keep me" "$types_before"
    screenshot "$test_name"
    log "fixed by the hotkey; the clipboard is back in every type it had: $types_before"

    select_all "привет мир"
    press_hotkey replaced
    wait_until "a second press to give the text back" saved_is "ghbdtn vbh"
    clipboard_back "keep me" "$types_before"

    run_as_user wl-copy --type image/png <"$gnome_tests_dir/clipboard.png"
    wait_until "the clipboard to hold the image" clipboard_image_is "$gnome_tests_dir/clipboard.png"
    select_all "ghbdtn vbh"
    fix_by_command 0
    wait_until "the command to fix the selection" saved_is "привет мир"
    wait_until "the image to come back" clipboard_image_is "$gnome_tests_dir/clipboard.png"
    wait_until "the image to come back in its one format" clipboard_types_are "image/png "

    # The overview open: the keys would go to the shell's search, not to
    # the editor, and the fix refuses.
    select_all "привет мир"
    keys tap Super_L
    wait_until "the overview to open" overview_is true
    fix_by_command 1
    grep -q "the shell itself has the keyboard" "$work/fix.err" ||
        fail "with the overview open, the command said: $(cat "$work/fix.err")"
    screenshot "$test_name.overview"
    keys tap Escape
    wait_until "the overview to close" overview_is false
    wait_until "the document to stay" saved_is "привет мир"

    if [ "$editor" = gnome-text-editor ]; then
        # A clipboard of 3 MB, which the shell and its Xwayland hand over in
        # increments, both ways: back whole, in every type.
        yes "ещё буфер, строка за строкой" | head -c 3000000 >"$work/large.txt" || true
        run_as_user wl-copy <"$work/large.txt"
        large_clipboard_is() {
            run_as_user timeout 10 wl-paste -n -t "$1" >"$work/pasted.txt" 2>/dev/null &&
                cmp -s "$work/pasted.txt" "$work/large.txt"
        }
        wait_until "the clipboard to hold 3 MB" large_clipboard_is text/plain
        large_types=$(clipboard_types)
        select_all "привет мир"
        press_hotkey replaced
        wait_until "the hotkey to give the text back" saved_is "ghbdtn vbh"
        wait_until "every type of the large clipboard to come back" clipboard_types_are "$large_types"
        for type in $large_types; do
            wait_until "the 3 MB to come back whole as $type" large_clipboard_is "$type"
        done
    fi
elif [ "$scenario" = converter ]; then
    keys type ghbdtn vbh
    wait_until "the typed text" saved_is "ghbdtn vbh"
    printf 'keep me' | run_as_user wl-copy
    wait_until "the clipboard to hold text" clipboard_is "keep me"
    types_before=$(clipboard_types)
    for mode in empty short signal; do
        echo "$mode" >"$work/convert-mode"
        select_all "ghbdtn vbh"
        fix_by_command 1 --eng-rus
        case $mode in
        signal) expected_reason="killed by signal 9" ;;
        empty) expected_reason="gave 0 characters for a selection of 10" ;;
        short) expected_reason="gave 1 characters for a selection of 10" ;;
        esac
        grep -qF "$expected_reason" "$work/fix.err" ||
            fail "with a converter that goes wrong ($mode), the command said: $(cat "$work/fix.err")"
        wait_until "the document to stay ($mode)" saved_is "ghbdtn vbh"
        clipboard_back "keep me" "$types_before"
    done
elif [ "$scenario" = password ] || [ "$scenario" = hidden_field ]; then
    keys type "ghbdtn"
    wait_until "the typed password" saved_is "ghbdtn"
    printf 'keep me' | run_as_user wl-copy
    wait_until "the clipboard to hold text" clipboard_is "keep me"
    # Untouched: the clipboard stays as wl-copy offers it, in every type.
    types_before=$(clipboard_types)
    if [ "$scenario" = password ]; then
        press_hotkey failed
        grep FixFinished "$work/fixes.log" | tail -n 1 | grep -q "in a password field" ||
            fail "in a password field the fix said: $(grep FixFinished "$work/fixes.log" | tail -n 1)"
    else
        press_hotkey nothing-selected
    fi
    keys type "X"
    wait_until "the next key to land after the password" saved_is "ghbdtnX"
    clipboard_back "keep me" "$types_before"
elif [[ $scenario =~ ^(disable|empty|history|x11_watcher|slow_paste|slow_copy)$ ]]; then
    keys type ghbdtn vbh
    wait_until "the typed text" saved_is "ghbdtn vbh"
    if [ "$scenario" = x11_watcher ]; then
        xwayland_variables
        # It writes each line at once (no stdbuf, whose preload a sanitized
        # build refuses).
        start_program watcher env "${xwayland[@]}" "$(copy_binary "$E2E_FAKES_DIR/clipboard_watcher")" --take
        wait_until "the X11 watcher to watch" grep -q watching "$work/watcher.log"
    fi
    if [ "$scenario" = empty ]; then
        run_as_user wl-copy --clear
        clipboard_empty() {
            observed=$(run_as_user timeout 5 wl-paste -l 2>/dev/null || true)
            [ -z "$observed" ]
        }
        wait_until "the clipboard to be empty" clipboard_empty
    else
        printf 'keep me' | run_as_user wl-copy
        wait_until "the clipboard to hold text" clipboard_is "keep me"
    fi
    [ "$scenario" != history ] || wait_until "the history extension to set the clipboard again" history_on
    if [ "$scenario" = x11_watcher ]; then
        wait_until "the watcher to take the clipboard" clipboard_types_are "UTF8_STRING text/plain;charset=utf-8 "
    fi
    types_before=$(clipboard_types 2>/dev/null || true)
    # Without Xwayland, the shell keeps the clipboard that it puts back in
    # the one type of its own clipboards.
    [ "${gnome_xwayland:-1}" -eq 1 ] || types_before="text/plain;charset=utf-8 "
    select_all "ghbdtn vbh"
    case $scenario in
    disable)
        echo hang >"$work/convert-mode"
        (run_as_user "$sorviken" --fix-selection >"$work/fix.out" 2>"$work/fix.err") &
        fix_pid=$!
        wait_until "the converter to be at work" test -s "$work/converter.pid"
        converter_pid=$(cat "$work/converter.pid")
        run_as_user gnome-extensions disable "$extension_uuid" || fail "gnome-extensions disable failed"
        status=0
        wait "$fix_pid" || status=$?
        [ "$status" -eq 1 ] || fail "the fix under a disable() ended with $status: $(cat "$work/fix.err")"
        grep -q "turned off during the fix" "$work/fix.err" ||
            fail "the fix under a disable() said: $(cat "$work/fix.err")"
        converter_ended() { ! kill -0 "$converter_pid" 2>/dev/null; }
        wait_until "the converter to be ended" converter_ended
        wait_until "the document to stay" saved_is "ghbdtn vbh"
        clipboard_back "keep me" "$types_before"
        if grep -E "TypeError|JS ERROR|Сорвикен.*failed" "$work/gnome-shell.log"; then
            fail "the shell logged errors of the extension's after disable()"
        fi
        ;;
    slow_copy)
        before=$(fixes_finished)
        keys tap Pause
        wait_until "the hotkey's fix to finish" more_fixes_than "$before"
        grep FixFinished "$work/fixes.log" | tail -n 1 | grep -q "('failed', .*copied its selection late" ||
            fail "the fix of a slow copy: $(grep FixFinished "$work/fixes.log" | tail -n 1)"
        two_copies() { [ "$(grep -c copied "$work/editor.log")" -ge 2 ]; }
        wait_until "the slow editor's copies" two_copies
        wait_until "the document to stay" saved_is "ghbdtn vbh"
        clipboard_back "keep me" "$types_before"
        ;;
    *)
        started=$(date +%s%N)
        press_hotkey replaced
        # A figure for the log, not a limit: how long the fix took here.
        log "the fix took $((($(date +%s%N) - started) / 1000000)) ms"
        wait_until "the hotkey to fix the selection" saved_is "привет мир"
        # Whatever keys confirmed the paste, the caret is where the paste
        # left it.
        keys type "!"
        wait_until "the caret to stay after the paste" saved_is "привет мир!"
        if [ "$scenario" = empty ]; then
            wait_until "the clipboard to be empty again" clipboard_empty
        else
            wait_until "the clipboard to come back" clipboard_is "keep me"
            clipboard_back "keep me" "$types_before"
        fi
        ;;
    esac
    screenshot "$test_name"
elif [ "$scenario" = settings ]; then
    keys type ghbdtn world
    wait_until "the typed text" saved_is "ghbdtn world"
    printf 'keep me' | run_as_user wl-copy
    wait_until "the clipboard to hold text" clipboard_is "keep me"
    select_all "ghbdtn world"
    before=$(fixes_finished)
    keys chord Control_L Shift_L k
    wait_until "the settings' key to fix the selection" more_fixes_than "$before"
    grep FixFinished "$work/fixes.log" | tail -n 1 | grep -q "('replaced'," ||
        fail "the settings' key's fix: $(grep FixFinished "$work/fixes.log" | tail -n 1)"
    # One way for all: the correct word is converted too.
    wait_until "the selection converted one way" saved_is "привет цщкдв"
    wait_until "the clipboard to come back" clipboard_is "keep me"
    wait_until "the clipboard in the shell's one type" clipboard_types_are "text/plain;charset=utf-8 "
    screenshot "$test_name"

    log "the program's settings turn the key off in this editor"
    mkdir -p "$work/home/.config/org.sorviken.sorviken"
    printf '[General]\nexcluded-programs=xterm, org.gnome.TextEditor\n' \
        >"$work/home/.config/org.sorviken.sorviken/settings.conf"
    select_all "привет цщкдв"
    before=$(fixes_finished)
    keys chord Control_L Shift_L k
    wait_until "the key's fix to finish" more_fixes_than "$before"
    grep FixFinished "$work/fixes.log" | tail -n 1 | grep -q "('excluded'," ||
        fail "the key in an excluded program: $(grep FixFinished "$work/fixes.log" | tail -n 1)"
    wait_until "the document to stay" saved_is "привет цщкдв"
    wait_until "the clipboard to stay" clipboard_is "keep me"
else
    keys type ghbdtn world
    keys tap End
    wait_until "the typed text" saved_is "ghbdtn world"
    printf 'keep me' | run_as_user wl-copy
    wait_until "the clipboard to hold text" clipboard_is "keep me"
    types_before=$(clipboard_types)
    # Without Xwayland, the shell puts the clipboard back in its one type.
    [ "${gnome_xwayland:-1}" -eq 1 ] || types_before="text/plain;charset=utf-8 "

    # The line ends in a word typed as meant: nothing changes.
    fix_by_command 1
    grep -q "nothing is selected" "$work/fix.err" || fail "the command said: $(cat "$work/fix.err")"
    wait_until "the document to stay" saved_is "ghbdtn world"
    clipboard_back "keep me" "$types_before"
    # A direction given that changes none of the words before the caret.
    fix_by_command 1 --rus-eng
    wait_until "the document to stay" saved_is "ghbdtn world"
    clipboard_back "keep me" "$types_before"

    if [ "$editor" = kwrite ]; then
        # KWrite copies its line with nothing selected, and moves its caret
        # to the line's start doing so: no words before the caret are taken,
        # by the key either, and nothing changes.
        press_hotkey nothing-selected
        wait_until "the document to stay" saved_is "ghbdtn world"
        clipboard_back "keep me" "$types_before"
        # Its copy of the line put its caret at the line's start: the fix
        # says so, and puts it back at the line's end, where it was.
        grep FixFinished "$work/fixes.log" | tail -n 1 | grep -q "moved its caret" ||
            fail "the fix in kwrite said: $(grep FixFinished "$work/fixes.log" | tail -n 1)"
        keys type "!"
        wait_until "the caret to be back at the line's end" saved_is "ghbdtn world!"
        screenshot "$test_name"
        expect_no_sanitizer_reports
        log "passed"
        exit 0
    fi
    # Mistyped words before the caret: fixed, and the caret stays after them.
    keys type " ntrcn"
    wait_until "the typed word" saved_is "ghbdtn world ntrcn"
    press_hotkey replaced
    wait_until "the hotkey to fix the words before the caret" saved_is "ghbdtn world текст"
    clipboard_back "keep me" "$types_before"
    keys type "!"
    wait_until "the caret to be where it was" saved_is "ghbdtn world текст!"
    # A direction given takes the trailing words that it changes wholly.
    keys type " vbh"
    wait_until "the typed word" saved_is "ghbdtn world текст! vbh"
    fix_by_command 0 --eng-rus
    wait_until "--eng-rus to fix the word before the caret" saved_is "ghbdtn world текст! мир"
    clipboard_back "keep me" "$types_before"
    screenshot "$test_name"
fi
expect_no_sanitizer_reports
log "passed"
