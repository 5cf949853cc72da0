# The clipboard steps of the tests that fix a program's selection: running
# the fix, and clipboards of several kinds to fix it over. Sourced after
# harness.sh, whose snapshots compare the clipboard before and after.

# run_fix STATUS ARGUMENTS...: runs sorviken with ARGUMENTS and expects it to
# end with STATUS; what it said is in fix_said.
run_fix() {
    local expected=$1 status=0
    shift
    # Bounded, so that a fix that hangs fails the test with what it said
    # rather than running into the test's own time limit.
    fix_said=$(timeout 90 "$program" "$@" 2>&1) || status=$?
    [ "$status" -eq "$expected" ] ||
        fail "sorviken $* ended with status $status, expected $expected; it said: $fix_said"
}

# Makes xclip the clipboard's owner with TEXT in the format TARGET.
set_clipboard_as() {
    printf '%s' "$2" | xclip -quiet -i -selection clipboard -t "$1" >>"$work/xclip.log" 2>&1 &
    clipboard_pids+=($!)
    wait_until "xclip to own the clipboard with $1" clipboard_serves "$1" "$2"
}
# set_large_clipboard TEXT: a clipboard too large for one property, which
# goes back and forth in increments. Held by our own clipboard owner
# (E2E_FAKES_DIR), since xclip serves one transfer in increments at a time,
# and the editors ask for every new clipboard's formats while the test
# reads it.
set_large_clipboard() {
    local fakes=${E2E_FAKES_DIR:?the folder of the built fakes, set by CTest}
    printf '%s' "$1" >"$work/large-clipboard"
    : >"$work/large-owner.log"
    "$fakes/fake_clipboard_owner" --target-file "UTF8_STRING=$work/large-clipboard" \
        >>"$work/large-owner.log" 2>&1 &
    clipboard_pids+=($!)
    large_owner_owns() { grep -q "^owning" "$work/large-owner.log"; }
    wait_until "our clipboard owner to own the clipboard" large_owner_owns
}
clipboard_serves() { [ "$(xclip -o -selection clipboard -t "$1" 2>/dev/null; echo .)" = "$2." ]; }

# clipboard_data_snapshot FILE: the clipboard's data targets and their data,
# sorted, without the targets of the protocol itself (TARGETS, MULTIPLE, …):
# what must survive when another owner, a clipboard manager, takes over.
clipboard_data_snapshot() {
    clipboard_snapshot "$1.all"
    grep -vxE 'TARGETS|TIMESTAMP|MULTIPLE|SAVE_TARGETS|DELETE|INSERT_PROPERTY|INSERT_SELECTION|TIMESTAMP: .*' \
        "$1.all" | LC_ALL=C sort >"$1" || true
}

# Selects the first line of the xterm in `window` with a triple click, as a
# person does: the line with its line break, "ghbdtn vbh" in these tests.
select_xterm_first_line() {
    first_line_selected() {
        xdotool mousemove --window "$window" 12 8 click --repeat 3 --delay 80 1
        primary_is $'ghbdtn vbh\n'
    }
    wait_until "xterm's first line to be selected" first_line_selected
}
