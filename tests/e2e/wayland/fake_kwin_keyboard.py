#!/usr/bin/env python3
"""A stand-in for KWin's keyboard interface (org.kde.keyboard /Layouts) that
misbehaves, on the test's session bus, for the tests of the layout switch:

    fake_kwin_keyboard.py MODE CALLS

It lists the layouts us and ru, us active. MODE refuse: setLayout answers
false. MODE error: every call is answered with an error. MODE silent: no call
is ever answered. Every call goes to the file CALLS, one a line; "ready" is
printed once the name is owned."""
import sys

from gi.repository import Gio, GLib

mode, calls_path = sys.argv[1], sys.argv[2]

node = Gio.DBusNodeInfo.new_for_xml("""
<node>
  <interface name="org.kde.KeyboardLayouts">
    <method name="setLayout">
      <arg type="u" name="index" direction="in"/>
      <arg type="b" direction="out"/>
    </method>
    <method name="getLayout">
      <arg type="u" direction="out"/>
    </method>
    <method name="getLayoutsList">
      <arg type="a(sss)" direction="out"/>
    </method>
  </interface>
</node>""")
unanswered = []


def call(connection, sender, path, interface, method, parameters, invocation):
    with open(calls_path, "a", encoding="utf-8") as calls:
        calls.write(f"{method} {parameters}\n")
    if mode == "silent":
        unanswered.append(invocation)
    elif mode == "error":
        invocation.return_dbus_error("org.kde.keyboard.Error.Refused", "refused")
    elif method == "getLayoutsList":
        invocation.return_value(
            GLib.Variant("(a(sss))", ([("us", "", "English (US)"), ("ru", "", "Russian")],)))
    elif method == "getLayout":
        invocation.return_value(GLib.Variant("(u)", (0,)))
    else:
        invocation.return_value(GLib.Variant("(b)", (False,)))


def acquired(connection, name):
    connection.register_object("/Layouts", node.interfaces[0], call, None, None)
    print("ready", flush=True)


Gio.bus_own_name(Gio.BusType.SESSION, "org.kde.keyboard", Gio.BusNameOwnerFlags.NONE, None,
                 acquired, lambda *arguments: sys.exit("the name was not given"))
GLib.MainLoop().run()
