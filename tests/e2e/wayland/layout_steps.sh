# Steps of the layout-switch tests under each compositor: the clipboard
# set and read, and the fix run as the background program runs it.
# Sourced after editor_steps.sh.

clipboard_is() { observed=$(run_as_user wl-paste -n 2>/dev/null) && [ "$observed" = "$1" ]; }
put_clipboard() {
    printf '%s' "$1" | run_as_user wl-copy
    wait_until "wl-copy to hold the clipboard" clipboard_is "$1"
}

# run_fix STATUS [NAME=VALUE...]: the fix, as the background program runs
# it (it reports what it did, and takes the remembered fix from
# fix_input); what it said in fix_said.
fix_input=/dev/null
run_fix() {
    local expected=$1 status=0
    shift
    run_as_user SORVIKEN_REMEMBERED_FIX=1 "$@" "$sorviken" --fix-selection <"$fix_input" \
        >"$work/fix.out" 2>"$work/fix.err" || status=$?
    fix_said=$(cat "$work/fix.err")
    [ "$status" -eq "$expected" ] || fail "the fix ended with status $status, not $expected: $fix_said"
}
