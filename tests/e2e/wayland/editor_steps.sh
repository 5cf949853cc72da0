# Steps in the focused editor of a Wayland test, through the keys tool of
# the test's own ($keys_tool: with Ctrl, a GTK program copies nothing from
# wtype, so the chords go through a US keyboard of the test's own, which
# sends the modifier keys and state and then the key, as a hardware
# keyboard does). Sourced after the compositor's session script.

select_all() { run_as_user "$keys_tool" Ctrl+A; }
# document_is TEXT: the editor's whole text, copied and read back.
document_is() {
    run_as_user "$keys_tool" Ctrl+A Ctrl+C
    observed=$(run_as_user wl-paste -n 2>/dev/null) || return 1
    [ "$observed" = "$1" ]
}
# A program may take keys only some time after it has the focus (Qt): what
# it holds is typed over until it reads back right.
typed() {
    select_all
    type_text "$1"
    document_is "$1"
}
