#!/usr/bin/env python3
"""A stand-in for the desktop's notification service on the session bus:
org.freedesktop.Notifications, each Notify written to a file as one line
"SUMMARY\tBODY", and answered with a new id as a real service would.

Usage: notification_service.py RECORD-FILE
Writes "ready" on standard output once it owns the name."""

import sys

from gi.repository import Gio, GLib

INTERFACE = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg direction="in" type="s" name="app_name"/>
      <arg direction="in" type="u" name="replaces_id"/>
      <arg direction="in" type="s" name="app_icon"/>
      <arg direction="in" type="s" name="summary"/>
      <arg direction="in" type="s" name="body"/>
      <arg direction="in" type="as" name="actions"/>
      <arg direction="in" type="a{sv}" name="hints"/>
      <arg direction="in" type="i" name="expire_timeout"/>
      <arg direction="out" type="u" name="id"/>
    </method>
    <method name="GetCapabilities">
      <arg direction="out" type="as" name="capabilities"/>
    </method>
    <method name="GetServerInformation">
      <arg direction="out" type="s" name="name"/>
      <arg direction="out" type="s" name="vendor"/>
      <arg direction="out" type="s" name="version"/>
      <arg direction="out" type="s" name="spec_version"/>
    </method>
  </interface>
</node>
"""

record_path = sys.argv[1]
last_id = 0


def on_call(connection, sender, path, interface, method, parameters, invocation):
    global last_id
    if method == "Notify":
        (app, replaces, icon, summary, body, actions, hints, timeout) = parameters.unpack()
        last_id = replaces if replaces else last_id + 1
        with open(record_path, "a", encoding="utf-8") as record:
            record.write(f"{summary}\t{body}\n")
        invocation.return_value(GLib.Variant("(u)", (last_id,)))
    elif method == "GetCapabilities":
        invocation.return_value(GLib.Variant("(as)", (["body"],)))
    else:
        invocation.return_value(GLib.Variant("(ssss)", ("stand-in", "tests", "1", "1.2")))


def on_bus(connection, name):
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
    connection.register_object(
        "/org/freedesktop/Notifications", node.interfaces[0], on_call, None, None
    )


def on_name(connection, name):
    print("ready", flush=True)


def on_lost(connection, name):
    print("the name is taken", file=sys.stderr, flush=True)
    sys.exit(1)


Gio.bus_own_name(
    Gio.BusType.SESSION,
    "org.freedesktop.Notifications",
    Gio.BusNameOwnerFlags.NONE,
    on_bus,
    on_name,
    on_lost,
)
GLib.MainLoop().run()
