#!/usr/bin/python3
"""A password field of the tests' own: a GTK 3 entry that shows no text
(visibility off), as a login form's. GTK refuses to copy from it, and its
primary selection holds only the invisible characters. It writes its
text, caret and selection to STATE_FILE at every change, as
"text<TAB>caret<TAB>selection start<TAB>selection end", for the test to
compare before and after.
    password_field.py STATE_FILE
"""
import os
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402

# The app id the compositor knows the window by.
GLib.set_prgname("password-field")
state_file = sys.argv[1]


def write_state(entry, *_):
    bounds = entry.get_selection_bounds()
    start, end = bounds if bounds else (entry.get_position(), entry.get_position())
    temporary = state_file + ".new"
    with open(temporary, "w", encoding="utf-8") as state:
        state.write(f"{entry.get_text()}\t{entry.get_position()}\t{start}\t{end}\n")
    os.replace(temporary, state_file)


window = Gtk.Window(title="Password field")
entry = Gtk.Entry()
entry.set_visibility(False)
entry.set_input_purpose(Gtk.InputPurpose.PASSWORD)
for signal in ("changed", "notify::cursor-position", "notify::selection-bound"):
    entry.connect(signal, write_state)
window.add(entry)
window.connect("destroy", Gtk.main_quit)
window.show_all()
write_state(entry)
Gtk.main()
