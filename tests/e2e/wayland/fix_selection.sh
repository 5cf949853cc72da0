#!/usr/bin/env bash
# Fixing the selection with `sorviken --fix-selection` in a native Wayland
# editor under sway or KWin:
#     fix_selection.sh COMPOSITOR EDITOR SCENARIO SORVIKEN KEYS_TOOL ARTIFACTS [ENTRY]
# COMPOSITOR: sway, or kwin, which also takes the package's desktop entry
# for the fix (ENTRY), installed for the copies of the program and of the
# keys tool so that KWin lends them keys.
# EDITOR: mousepad (GTK 3), gnome-text-editor (GTK 4), focuswriter (Qt 6),
# kwrite (Qt 5, KDE's editor component, which copies its whole line when
# nothing is selected), password-field (a GTK 3 entry of ours that shows no
# text, password_field.py), qt-password-field (a Qt line edit of ours in
# password mode, which shows no primary selection), slow-copy-editor (a Qt
# text area of ours that copies 2 s after the copy key).
# SCENARIO fix: "ghbdtn vbh" typed and selected becomes "привет мир" with a
# text on the clipboard, and back again with --rus-eng with an image there;
# each time the clipboard is afterwards exactly as before, every MIME type
# byte for byte. SCENARIO nothing_selected: the fix changes nothing, neither
# the text nor the clipboard, and says so, with a direction given that
# changes none of the words before the caret, and in kwrite in the
# automatic direction. SCENARIO before_caret: nothing selected after
# "I said ghbdtn", the automatic direction fixes the last word and leaves
# the caret where it was; the fix it reports, given back to a second fix
# as the background program gives it, restores the line. SCENARIO
# bound_key (sway): Pause, bound by sway to the fix, pressed on a keyboard.
# SCENARIO tray_second_press (sway, with swaybar's tray on a session bus of
# its own): "Fix the selection" of `sorviken --background`'s tray icon,
# chosen twice through its menu on the bus, fixes the word before the caret
# and then gives it back from the fix it remembered.
# SCENARIO held_modifier (kwin): Shift still held on the session's
# keyboard while the fix runs does not join its keys.
# SCENARIO other_line: after "say ghbdtn" fixed before the caret, the
# remembered fix given back on the next line, after a correct "Она сказала
# привет", changes nothing; back on its own line it gives the word back.
# SCENARIO other_program: the remembered fix from EDITOR given back in
# gnome-text-editor, after a correct "скажи привет", changes nothing.
# SCENARIO manager, late_manager: a clipboard manager of ours that offers
# each new clipboard again as its own (the conversion too), at once or
# 400 ms late: four fixes of the selection in a row and one of the words
# before the caret each paste the conversion and leave the clipboard as it
# was, byte for byte.
# SCENARIO password (password-field, qt-password-field): "ghbdtn" typed, the
# fix with nothing selected, with the caret at the end and in the middle,
# then (GTK) with all of it selected: the field, its caret and selection and the clipboard are as
# they were, and the fix says it leaves a password field alone.
# SCENARIO focus_moved (slow-copy-editor, copying 2 s late): while the fix
# waits for the copy, another window opens and takes the focus: nothing is pasted in
# either, the clipboard is as it was, and the fix says the focus moved.
# SCENARIO line_start: nothing selected, the caret at the line's start:
# nothing changes, and what is typed next lands at the start.
# SCENARIO no_entry (kwin): without a desktop entry for the fix, KWin lends
# it neither keys nor its window list, and the fix says that the entry is
# what is missing; with one that lists only the keys, it names the other.
set -euo pipefail

compositor=$1
editor=$2
scenario=$3
artifacts=$6
case $compositor in
sway) test_name="wayland.$editor.$scenario" ;;
kwin) test_name="kwin.$editor.$scenario" ;;
*)
    echo "no such compositor: $compositor" >&2
    exit 1
    ;;
esac
source "$(dirname "$0")/${compositor}_session.sh"
# What the background program logs for each fix that went well.
fix_statuses="the selection was fixed|the words before the caret were fixed|the last fix was undone|the clipboard's text was fixed"
mkdir -p "$artifacts"
sorviken=$(copy_binary "$4")
keys_tool=$(copy_binary "$5")
if [ "$compositor" = kwin ]; then
    [ "$scenario" = no_entry ] || lend_fake_input "$7" "$sorviken"
    lend_fake_input "$7" "$keys_tool"
fi

case $editor in
mousepad) command=(GDK_BACKEND=wayland mousepad) ;;
gnome-text-editor) command=(GDK_BACKEND=wayland gnome-text-editor --standalone) ;;
focuswriter) command=(QT_QPA_PLATFORM=wayland focuswriter) ;;
# kwrite without a document did not take keys here; with one it does.
kwrite) command=(QT_QPA_PLATFORM=wayland kwrite "$work/home/document.txt") ;;
password-field)
    install -m 644 "$(dirname "$0")/password_field.py" "$work/bin/"
    command=(GDK_BACKEND=wayland python3 "$work/bin/password_field.py" "$work/home/password.state")
    ;;
slow-copy-editor)
    slow_editor=$(copy_binary "$(dirname "$5")/slow_copy_editor")
    command=(QT_QPA_PLATFORM=wayland "$slow_editor" "$work/home/slow.state" 2000)
    ;;
qt-password-field)
    field_program=$(copy_binary "$(dirname "$5")/qt_password_field")
    command=(QT_QPA_PLATFORM=wayland "$field_program" "$work/home/password.state")
    ;;
*) fail "no such editor: $editor" ;;
esac
command -v "${command[1]}" >/dev/null || fail "$editor is missing: run scripts/setup.sh"

if [ "$scenario" = tray_second_press ]; then
    [ "$compositor" = sway ] || fail "only sway's bar is started with a tray here"
    command -v gdbus >/dev/null || fail "gdbus is missing: run scripts/setup.sh"
    start_session_bus
fi
start_session
hold_keyboard "$keys_tool"
run_as_user touch "$work/home/document.txt"
start_program "$editor" "${command[@]}"
wait_for_focus "$editor" "$program_pid"

source "$(dirname "$0")/editor_steps.sh"

# snapshot NAME: the clipboard's MIME types and the bytes of each, in files.
snapshot() {
    local folder="$work/$1" type index=0
    mkdir -p "$folder"
    run_as_user wl-paste -l >"$folder/types"
    while IFS= read -r type; do
        run_as_user wl-paste -n -t "$type" >"$folder/$index"
        index=$((index + 1))
    done <"$folder/types"
}

same_clipboard() {
    snapshot "$2"
    if ! diff -r "$work/$1" "$work/$2" >"$work/clipboard.diff"; then
        observed="$(head -c 300 "$work/clipboard.diff")"
        return 1
    fi
}

# run_fix EXPECTED_STATUS OPTIONS...: runs the fix as a user would from a
# shortcut, keeping what it said; its standard input is fix_input, and
# fix_environment is added to its environment.
fix_input=/dev/null
fix_environment=()
run_fix() {
    local expected=$1 status=0
    shift
    run_as_user "${fix_environment[@]}" "$sorviken" --fix-selection "$@" <"$fix_input" \
        >"$work/fix.out" 2>"$work/fix.err" || status=$?
    log "fix $* said: $(cat "$work/fix.err")"
    [ "$status" -eq "$expected" ] || fail "the fix ended with status $status, not $expected: $(cat "$work/fix.err")"
}

# put_clipboard KIND: a text or an image of our own, put there by wl-copy.
put_clipboard() {
    case $1 in
    text) printf 'до исправления — before the fix\n' | run_as_user wl-copy ;;
    image)
        # A picture of the session where one can be taken, else one of ours.
        local image=$work/shots/$test_name-clipboard-image.png
        screenshot "$test_name-clipboard-image"
        [ -s "$image" ] || cp "$(dirname "$0")/../../../packaging/screenshots/main-window.png" "$image"
        run_as_user wl-copy --type image/png <"$image"
        ;;
    esac
    has_type() { observed=$(run_as_user wl-paste -l 2>/dev/null) && grep -qx "$1" <<<"$observed"; }
    case $1 in
    text) wait_until "wl-copy to hold the text" has_type text/plain ;;
    image) wait_until "wl-copy to hold the image" has_type image/png ;;
    esac
}

# paste_text TEXT: pastes TEXT from the clipboard, for the Cyrillic that
# the keys tool does not type.
paste_text() {
    printf '%s' "$1" | run_as_user wl-copy
    holds_text() { observed=$(run_as_user wl-paste -n 2>/dev/null) && [ "$observed" = "$1" ]; }
    wait_until "wl-copy to hold the text to paste" holds_text "$1"
    run_as_user "$keys_tool" Ctrl+V
}

# fix_before_caret_remembered: fixes "say ghbdtn" before the caret as
# the background program runs the fix, and keeps the fix it reports in
# $work/remembered.
fix_before_caret_remembered() {
    run_as_user "$keys_tool" End
    put_clipboard text
    snapshot text-before
    fix_environment=(SORVIKEN_REMEMBERED_FIX=1)
    run_fix 0
    wait_until "the clipboard to be put back" same_clipboard text-before text-after
    wait_until "the last word fixed in $editor" document_is 'say привет'
    cp "$work/fix.out" "$work/remembered"
    grep -q 'привет' "$work/remembered" || fail "the fix reported no fix to remember: $(cat "$work/remembered")"
}

# field_is TEXT CARET START END: the password field's state, as it writes it.
field_is() {
    observed=$(cat "$work/home/password.state" 2>/dev/null) || return 1
    [ "$observed" = "$1"$'\t'"$2"$'\t'"$3"$'\t'"$4" ]
}
# slow_editor_holds TEXT: the slow editor's whole text, as it writes it.
slow_editor_holds() {
    observed=$(cat "$work/home/slow.state" 2>/dev/null) || return 1
    [ "$observed" = "$1" ]
}
case $scenario in
password) wait_until "the typed text in the password field" field_is '' 0 0 0 ;;
focus_moved)
    # Its state is read straight from its file, with no copy behind the
    # keys to wait on: the keys are given a while to land before they are
    # typed again, or a busy machine types them over and over, each time
    # before the last have all landed.
    typed_slowly() {
        select_all
        type_text 'ghbdtn vbh'
        local landed_by=$((SECONDS + 5))
        until slow_editor_holds 'ghbdtn vbh'; do
            [ "$SECONDS" -lt "$landed_by" ] || return 1
            sleep 0.05
        done
    }
    wait_until "the typed text in the slow editor" typed_slowly
    ;;
before_caret | tray_second_press) wait_until "the typed text in $editor" typed 'I said ghbdtn' ;;
# Lower case: KWin's keys tool types no capitals.
other_line | other_program) wait_until "the typed text in $editor" typed 'say ghbdtn' ;;
*) wait_until "the typed text in $editor" typed 'ghbdtn vbh' ;;
esac

case $scenario in
fix)
    put_clipboard text
    snapshot text-before
    select_all
    run_fix 0
    wait_until "the clipboard to be put back" same_clipboard text-before text-after
    wait_until "the fixed text in $editor" document_is 'привет мир'
    screenshot "$test_name"

    put_clipboard image
    snapshot image-before
    select_all
    run_fix 0 --rus-eng
    wait_until "the image to be put back" same_clipboard image-before image-after
    grep -qx image/png "$work/image-after/types" || fail "the clipboard lost its image"
    wait_until "the text fixed back in $editor" document_is 'ghbdtn vbh'

    # What keeps the clipboard alive after the fix ends with the session.
    kill "$compositor_pid"
    wait "$compositor_pid" 2>/dev/null || true
    compositor_pid=""
    none_of_ours_left() {
        observed=$(pgrep -a -f "^$sorviken" || true)
        [ -z "$observed" ]
    }
    wait_until "the fix's processes to end with the compositor" none_of_ours_left
    ;;
nothing_selected)
    # The read-back selected everything: End leaves the cursor alone.
    run_as_user "$keys_tool" End
    put_clipboard text
    snapshot text-before
    if [ "$editor" = kwrite ]; then
        # kwrite copies its line, which is no selection; the automatic
        # direction does not try the words before the caret after it.
        run_fix 1
        grep -q "nothing is selected" "$work/fix.err" || fail "the fix did not say that nothing is selected"
    else
        # RUS -> ENG changes no Latin word before the caret.
        run_fix 1 --rus-eng
        grep -q "nothing is selected, and the words before the caret" "$work/fix.err" ||
            fail "the fix did not say that nothing is selected and the words stay"
    fi
    same_clipboard text-before text-after || fail "the clipboard changed: $observed"
    wait_until "the text left alone in $editor" document_is 'ghbdtn vbh'
    screenshot "$test_name"
    ;;
before_caret)
    run_as_user "$keys_tool" End
    put_clipboard text
    snapshot text-before
    # As the background program runs it: the fix reports what it did.
    fix_environment=(SORVIKEN_REMEMBERED_FIX=1)
    run_fix 0
    wait_until "the clipboard to be put back" same_clipboard text-before text-after
    # The caret stayed at the end: what is typed now lands there.
    type_text ' ok'
    wait_until "the last word fixed in $editor" document_is 'I said привет ok'
    run_as_user "$keys_tool" End Backspace Backspace Backspace
    cp "$work/fix.out" "$work/remembered"
    grep -q 'привет' "$work/remembered" || fail "the fix reported no fix to remember: $(cat "$work/remembered")"
    # The second press: the remembered fix given back, as the background
    # program gives it, restores what was typed.
    put_clipboard text
    snapshot text-before-second
    fix_input=$work/remembered
    run_fix 0
    wait_until "the clipboard to be put back again" same_clipboard text-before-second text-after-second
    type_text ' ok'
    wait_until "the line given back in $editor" document_is 'I said ghbdtn ok'
    # A direction asked for takes the trailing words it changes: here the
    # whole line, every word of it Latin.
    put_clipboard text
    snapshot text-before-third
    fix_input=/dev/null
    run_fix 0 --eng-rus
    wait_until "the clipboard to be put back a third time" same_clipboard text-before-third text-after-third
    wait_until "the line converted ENG -> RUS in $editor" document_is 'Ш ыфшв привет щл'
    ;;
bound_key)
    [ "$compositor" = sway ] || fail "only sway binds keys from its command line here"
    put_clipboard text
    snapshot text-before
    select_all
    # What sway runs for the key, and how it ended, for the test to wait on.
    cat >"$work/bin/bound-fix" <<SCRIPT
#!/bin/sh
"$sorviken" --fix-selection 2>"$work/run/bound.err"
echo \$? >"$work/run/bound.status"
SCRIPT
    chmod 755 "$work/bin/bound-fix"
    run_as_user swaymsg "bindsym Pause exec $work/bin/bound-fix" >/dev/null
    run_as_user "$keys_tool" Pause
    bound_fix_ended() { [ -s "$work/run/bound.status" ]; }
    wait_until "the fix that Pause runs to end" bound_fix_ended
    [ "$(cat "$work/run/bound.status")" = 0 ] ||
        fail "the bound fix ended with status $(cat "$work/run/bound.status"): $(cat "$work/run/bound.err")"
    wait_until "the clipboard to be put back" same_clipboard text-before text-after
    wait_until "the fixed text in $editor" document_is 'привет мир'
    ;;
tray_second_press)
    run_as_user "$keys_tool" End
    put_clipboard text
    snapshot text-before
    start_program background QT_QPA_PLATFORM=wayland "$sorviken" --background
    # The tray icon's menu as the bar's host reads it (com.canonical.dbusmenu).
    bus_call() { run_as_user gdbus call --session -d "$1" -o "$2" -m "$3" -- "${@:4}"; }
    find_fix_item() {
        local items menu
        items=$(bus_call org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
            org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher \
            RegisteredStatusNotifierItems 2>/dev/null) || return 1
        tray_item=$(grep -o "'[^']*'" <<<"$items" | head -n 1 | tr -d "'")
        [ -n "$tray_item" ] || return 1
        tray_service=${tray_item%%/*}
        menu=$(bus_call "$tray_service" "/${tray_item#*/}" org.freedesktop.DBus.Properties.Get \
            org.kde.StatusNotifierItem Menu) || return 1
        tray_menu=$(grep -o "'[^']*'" <<<"$menu" | tr -d "'")
        observed=$(bus_call "$tray_service" "$tray_menu" com.canonical.dbusmenu.GetLayout 0 -1 \
            "['label']") || return 1
        # The item in the session's language: English here, Russian under a
        # Russian locale.
        fix_item=$(grep -oE "\([0-9]*, \{[^}]*'label': <'(Fix the selection|Исправить выделенное)'>" <<<"$observed" |
            grep -o '^([0-9]*' | tr -d '(')
        [ -n "$fix_item" ]
    }
    wait_until "the background program's tray menu" find_fix_item
    choose_fix() {
        bus_call "$tray_service" "$tray_menu" com.canonical.dbusmenu.Event "$fix_item" clicked \
            '<0>' 0 >/dev/null
    }
    fixes_done() {
        observed=$(grep -cE "$fix_statuses" "$work/background.log" || true)
        [ "$observed" -ge "$1" ]
    }
    choose_fix
    wait_until "the first fix from the tray" fixes_done 1
    wait_until "the clipboard to be put back" same_clipboard text-before text-after
    choose_fix
    wait_until "the second fix from the tray" fixes_done 2
    wait_until "the clipboard to be put back again" same_clipboard text-before text-after-second
    # What the first fix replaced is back, and the caret where it was.
    type_text ' ok'
    wait_until "the line given back in $editor" document_is 'I said ghbdtn ok'
    # A direction asked for takes the trailing words it changes: here the
    # whole line, every word of it Latin.
    put_clipboard text
    snapshot text-before-third
    fix_input=/dev/null
    run_fix 0 --eng-rus
    wait_until "the clipboard to be put back a third time" same_clipboard text-before-third text-after-third
    wait_until "the line converted ENG -> RUS in $editor" document_is 'Ш ыфшв привет щл'
    ;;
held_modifier)
    [ "$compositor" = kwin ] || fail "only KWin shares the session keyboard's state with the fix"
    put_clipboard text
    snapshot text-before
    select_all
    start_program holder "$keys_tool" --hold-down Shift
    holder_pid=$program_pid
    held() { grep -q '^down$' "$work/holder.log"; }
    wait_until "Shift to be held down" held
    run_fix 0
    kill "$holder_pid"
    wait "$holder_pid" 2>/dev/null || true
    wait_until "the clipboard to be put back" same_clipboard text-before text-after
    wait_until "the fixed text in $editor" document_is 'привет мир'
    ;;
focus_moved)
    put_clipboard text
    snapshot text-before
    select_all
    session_prefix
    "${prefix[@]}" "$sorviken" --fix-selection </dev/null >"$work/fix.out" 2>"$work/fix.err" &
    fix_pid=$!
    copy_key_seen() { grep -q '^copying later' "$work/$editor.log"; }
    wait_until "the slow editor to take the copy key" copy_key_seen
    # A window quick to open takes the focus: our Qt password field.
    other_field=$(copy_binary "$(dirname "$5")/qt_password_field")
    start_program other QT_QPA_PLATFORM=wayland "$other_field" "$work/home/password.state"
    other_focused() { observed=$(run_as_user "$keys_tool" --focused 2>&1) && [ "$observed" = qt-password-field ]; }
    wait_until "the other window to take the focus" other_focused
    status=0
    wait "$fix_pid" || status=$?
    log "fix said: $(cat "$work/fix.err")"
    [ "$status" -eq 1 ] || fail "the fix ended with status $status, not 1: $(cat "$work/fix.err")"
    grep -q "focus moved" "$work/fix.err" || fail "the fix did not say the focus moved: $(cat "$work/fix.err")"
    grep -q '^copied' "$work/$editor.log" || fail "the slow editor had not copied when the fix ended"
    wait_until "the clipboard to be put back" same_clipboard text-before text-after
    slow_editor_holds 'ghbdtn vbh' || fail "the slow editor's text changed: $observed"
    # Nothing was pasted in the other window.
    field_is '' 0 0 0 || fail "the other window holds $observed"
    ;;
line_start)
    run_as_user "$keys_tool" Home
    put_clipboard text
    snapshot text-before
    run_fix 1
    grep -q "no words before it" "$work/fix.err" || fail "the fix did not say the caret has no words before it: $(cat "$work/fix.err")"
    same_clipboard text-before text-after || fail "the clipboard changed: $observed"
    type_text 'x'
    wait_until "the letter typed at the line's start" document_is 'xghbdtn vbh'
    ;;
password)
    # Typed over until the field holds it: under KWin, nothing tells when
    # the new window takes keys.
    typed_password() {
        run_as_user "$keys_tool" Ctrl+A Backspace
        # A letter a run: on a loaded machine only the first key of a run
        # reached Qt's field under KWin.
        local letter
        for letter in g h b d t n; do
            type_text "$letter"
        done
        field_is ghbdtn 6 6 6
    }
    wait_until "the typed password" typed_password
    # password_check CARET START END: the fix, with the field's caret and
    # selection so, leaves all of it, and the clipboard, as they were.
    password_check() {
        wait_until "the field's caret at $1" field_is ghbdtn "$1" "$2" "$3"
        put_clipboard text
        snapshot "before-$1-$2-$3"
        run_fix 1
        grep -q "not let its text be copied (a password field)" "$work/fix.err" ||
            fail "the fix did not say it leaves the password field alone: $(cat "$work/fix.err")"
        same_clipboard "before-$1-$2-$3" "after-$1-$2-$3" || fail "the clipboard changed: $observed"
        # The keys that put the caret back may reach the field after the fix
        # has ended.
        wait_until "the field as it was" field_is ghbdtn "$1" "$2" "$3"
    }
    password_check 6 6 6
    two_left() {
        run_as_user "$keys_tool" End Left Left
        field_is ghbdtn 4 4 4
    }
    wait_until "the caret two letters back" two_left
    password_check 4 4 4
    # A selection that the field shows nowhere (Qt's password mode shows
    # no primary selection) is no selection the fix can know of.
    if [ "$editor" = password-field ]; then
        all_selected() {
            run_as_user "$keys_tool" Ctrl+A
            field_is ghbdtn 6 0 6
        }
        wait_until "the whole field selected" all_selected
        password_check 6 0 6
    fi
    # What the user types next lands where the caret is, and replaces
    # nothing.
    at_end() {
        run_as_user "$keys_tool" End
        field_is ghbdtn 6 6 6
    }
    wait_until "the caret at the end" at_end
    type_text 'x'
    wait_until "the next letter typed at the end" field_is ghbdtnx 7 7 7
    ;;
manager | late_manager)
    manager_tool=$(copy_binary "$(dirname "$5")/wayland_resetting_manager")
    delay=0
    [ "$scenario" = manager ] || delay=400
    start_program manager "$manager_tool" --delay "$delay"
    manager_ready() { grep -q '^ready' "$work/manager.log"; }
    wait_until "the manager to watch the clipboard" manager_ready
    expected=('привет мир' 'ghbdtn vbh' 'привет мир' 'ghbdtn vbh')
    for round in 0 1 2 3; do
        resets=$(grep -c '^re-set' "$work/manager.log" || true)
        put_clipboard text
        taken_over() { observed=$(grep -c '^re-set' "$work/manager.log" || true) && [ "$observed" -gt "$resets" ]; }
        wait_until "the manager to offer the clipboard as its own" taken_over
        snapshot "before-$round"
        select_all
        run_fix 0
        wait_until "the clipboard to be as before, round $round" same_clipboard "before-$round" "after-$round"
        wait_until "the fixed text in $editor, round $round" document_is "${expected[$round]}"
    done
    # With nothing selected: the words before the caret, two copies and a
    # paste, each offered again by the manager.
    run_as_user "$keys_tool" End
    resets=$(grep -c '^re-set' "$work/manager.log" || true)
    put_clipboard text
    wait_until "the manager to offer the clipboard as its own" taken_over
    snapshot before-caret
    run_fix 0
    wait_until "the clipboard to be as before, before the caret" same_clipboard before-caret after-caret
    wait_until "the words before the caret fixed in $editor" document_is 'привет мир'
    ;;
other_line)
    fix_before_caret_remembered
    # The first line as the fix left it, and a second one; pasted whole
    # until it reads back so, as a loaded machine may drop a key.
    two_lines() {
        select_all
        paste_text $'say привет\nОна сказала привет'
        document_is $'say привет\nОна сказала привет'
    }
    wait_until "the second line in $editor" two_lines
    run_as_user "$keys_tool" Ctrl+End
    put_clipboard text
    snapshot text-before-second
    fix_input=$work/remembered
    run_fix 1
    grep -q "look typed as meant" "$work/fix.err" || fail "the fix did not say the words stay: $(cat "$work/fix.err")"
    same_clipboard text-before-second text-after-second || fail "the clipboard changed: $observed"
    wait_until "the other line left alone in $editor" document_is $'say привет\nОна сказала привет'
    # On its own line, at the end of what it wrote, the fix is given back.
    run_as_user "$keys_tool" Ctrl+Home End
    put_clipboard text
    snapshot text-before-third
    run_fix 0
    wait_until "the clipboard to be put back" same_clipboard text-before-third text-after-third
    wait_until "the fix given back on its own line in $editor" document_is $'say ghbdtn\nОна сказала привет'
    ;;
other_program)
    fix_before_caret_remembered
    other=(gnome-text-editor GDK_BACKEND=wayland gnome-text-editor --standalone)
    command -v "${other[0]}" >/dev/null || fail "${other[0]} is missing: run scripts/setup.sh"
    start_program other "${other[@]:1}"
    other_pid=$program_pid
    # Typing read back is no sign of the focus here: the first editor
    # would take it.
    other_focused() {
        observed=$(run_as_user "$keys_tool" --focused 2>&1) && [ "$observed" = "${other[0]}" ]
    }
    wait_until "${other[0]} to have the focus" other_focused
    pasted_in_other() {
        select_all
        paste_text 'скажи привет'
        document_is 'скажи привет'
    }
    wait_until "the text pasted in ${other[0]}" pasted_in_other
    run_as_user "$keys_tool" End
    put_clipboard text
    snapshot text-before-second
    fix_input=$work/remembered
    run_fix 1
    grep -q "look typed as meant" "$work/fix.err" || fail "the fix did not say the words stay: $(cat "$work/fix.err")"
    same_clipboard text-before-second text-after-second || fail "the clipboard changed: $observed"
    wait_until "the other program's text left alone" document_is 'скажи привет'
    # And the first editor's line is as the first fix left it.
    kill "$other_pid"
    first_focused() { observed=$(run_as_user "$keys_tool" --focused 2>&1) && [ "$observed" = "$editor" ]; }
    wait_until "$editor to have the focus again" first_focused
    wait_until "$editor's line as the first fix left it" document_is 'say привет'
    ;;
no_entry)
    [ "$compositor" = kwin ] || fail "only KWin keeps protocols for the programs its entries name"
    put_clipboard text
    snapshot text-before
    select_all
    run_fix 1
    grep -q "KWin lends org_kde_kwin_fake_input,org_kde_plasma_window_management only to a program whose installed desktop entry lists them in X-KDE-Wayland-Interfaces" "$work/fix.err" ||
        fail "the fix did not say what KWin asks for"
    grep -q "no desktop entry does" "$work/fix.err" || fail "the fix did not say that no entry names it"
    ! grep -q "does not offer" "$work/fix.err" || fail "the fix said KWin lacks the protocols"
    same_clipboard text-before text-after || fail "the clipboard changed: $observed"
    # An entry that lists only the keys: the window list is named.
    lend_fake_input "$7" "$sorviken"
    sed -i 's/^X-KDE-Wayland-Interfaces=.*/X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input/' \
        "$work/home/.local/share/applications/$(basename "$sorviken").desktop"
    lent_keys_only() {
        run_as_user "$sorviken" --fix-selection >/dev/null 2>"$work/fix.err" </dev/null || true
        observed=$(cat "$work/fix.err")
        grep -q "does not list org_kde_plasma_window_management in X-KDE-Wayland-Interfaces" "$work/fix.err"
    }
    wait_until "KWin to read the new entry" lent_keys_only
    same_clipboard text-before text-after-second || fail "the clipboard changed: $observed"
    wait_until "the text left alone in $editor" document_is 'ghbdtn vbh'
    ;;
*) fail "no such scenario: $scenario" ;;
esac
log "passed"
