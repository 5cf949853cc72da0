#!/usr/bin/env python3
"""A GlobalShortcuts portal of the test's own, on the test's session bus:

    portal_stand_in.py ANSWER CALLS

It owns org.freedesktop.portal.Desktop and answers CreateSession and
BindShortcuts as the desktop portals do, through Request objects at
the paths derived from the caller's unique name and its handle_token, with
the Response sent before the method's reply, so that a caller that listens
only after its call misses it. ANSWER says what BindShortcuts answers:
grant, refuse (2) or cancel (1, the user declined); grant-at-session binds
the shortcuts given with CreateSession already and lists them in its
answer, as KDE Plasma 5.27 does; grant-without-key binds it with no key,
as the desktop does where the user took its key away; refuse-session refuses CreateSession;
absent offers no GlobalShortcuts interface at all. Every
call and its arguments go to the file CALLS, one a line; "ready" once the
name is owned. The test drives it through org.sorviken.test.StandIn:
Activate(session, id) emits Activated, CloseSession(session) ends it.
"""
import re
import sys

from gi.repository import Gio, GLib

answer, calls_path = sys.argv[1], sys.argv[2]
portal_path = "/org/freedesktop/portal/desktop"
token_pattern = re.compile(r"^[A-Za-z0-9_]+$")

node = Gio.DBusNodeInfo.new_for_xml("""
<node>
  <interface name="org.freedesktop.portal.GlobalShortcuts">
    <method name="CreateSession">
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <method name="BindShortcuts">
      <arg type="o" name="session_handle" direction="in"/>
      <arg type="a(sa{sv})" name="shortcuts" direction="in"/>
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <signal name="Activated">
      <arg type="o" name="session_handle"/>
      <arg type="s" name="shortcut_id"/>
      <arg type="t" name="timestamp"/>
      <arg type="a{sv}" name="options"/>
    </signal>
    <property name="version" type="u" access="read"/>
  </interface>
  <interface name="org.freedesktop.portal.Session">
    <method name="Close"/>
    <signal name="Closed">
      <arg type="a{sv}" name="details"/>
    </signal>
  </interface>
  <interface name="org.freedesktop.portal.Request">
    <method name="Close"/>
  </interface>
  <interface name="org.sorviken.test.StandIn">
    <method name="Activate">
      <arg type="s" name="session" direction="in"/>
      <arg type="s" name="id" direction="in"/>
    </method>
    <method name="CloseSession">
      <arg type="s" name="session" direction="in"/>
    </method>
  </interface>
</node>""")
shortcuts_interface = node.lookup_interface("org.freedesktop.portal.GlobalShortcuts")
session_interface = node.lookup_interface("org.freedesktop.portal.Session")
request_interface = node.lookup_interface("org.freedesktop.portal.Request")
control_interface = node.lookup_interface("org.sorviken.test.StandIn")

sessions = {}  # path -> the unique name of the caller that opened it


def record(line):
    with open(calls_path, "a", encoding="utf-8") as calls:
        calls.write(line + "\n")


def caller_path(kind, sender, token):
    return f"{portal_path}/{kind}/{sender[1:].replace('.', '_')}/{token}"


def on_object_call(connection, sender, path, interface, method, parameters, invocation):
    record(f"{interface}.{method} {path}")
    invocation.return_value(None)


def respond(connection, sender, options, code, results):
    """Answers through the Request at its derived path, before the reply."""
    token = options.get("handle_token", "")
    if not token_pattern.match(token):
        record(f"bad handle_token {token!r}")
        return None
    request = caller_path("request", sender, token)
    registration = connection.register_object(request, request_interface, on_object_call)
    connection.emit_signal(sender, request, "org.freedesktop.portal.Request", "Response",
                           GLib.Variant("(ua{sv})", (code, results)))
    connection.unregister_object(registration)
    return request


def granted(shortcuts):
    """The shortcuts as a grant lists them, each with the desktop's words for its key."""
    return GLib.Variant("a(sa{sv})", [
        (shortcut_id, {
            "description": GLib.Variant("s", properties.get("description", "")),
            "trigger_description": GLib.Variant(
                "s", "" if answer == "grant-without-key"
                else "Press " + properties.get("preferred_trigger", "")),
        }) for shortcut_id, properties in shortcuts])


def on_portal_call(connection, sender, path, interface, method, parameters, invocation):
    if method == "CreateSession":
        (options,) = parameters.unpack()
        token = options.get("session_handle_token", "")
        given = options.get("shortcuts", [])
        record(f"CreateSession handle_token={options.get('handle_token', '')} "
               f"session_handle_token={token} shortcuts="
               + ",".join(f"{shortcut_id}:{properties.get('preferred_trigger', '')}"
                          for shortcut_id, properties in given))
        if not token_pattern.match(token):
            record(f"bad session_handle_token {token!r}")
            invocation.return_dbus_error("org.freedesktop.DBus.Error.InvalidArgs", "token")
            return
        session = caller_path("session", sender, token)
        if answer == "refuse-session":
            request = respond(connection, sender, options, 2, {})
        else:
            sessions[session] = sender
            connection.register_object(session, session_interface, on_object_call)
            # The portal gives the session's handle as a string.
            results = {"session_handle": GLib.Variant("s", session)}
            if answer == "grant-at-session":
                results["shortcuts"] = granted(given)
            request = respond(connection, sender, options, 0, results)
        invocation.return_value(GLib.Variant("(o)", (request or "/",)))
    elif method == "BindShortcuts":
        session, shortcuts, parent, options = parameters.unpack()
        for shortcut_id, properties in shortcuts:
            record(f"BindShortcuts session={session} ours={sessions.get(session) == sender} "
                   f"id={shortcut_id} description={properties.get('description', '')} "
                   f"trigger={properties.get('preferred_trigger', '')}")
        if sessions.get(session) != sender:
            code, results = 2, {}
        elif answer.startswith("grant"):
            code, results = 0, {"shortcuts": granted(shortcuts)}
        else:
            code, results = (1 if answer == "cancel" else 2), {}
        request = respond(connection, sender, options, code, results)
        invocation.return_value(GLib.Variant("(o)", (request or "/",)))
    else:
        invocation.return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod", method)


def on_portal_property(connection, sender, path, interface, name):
    return GLib.Variant("u", 1)


def on_control_call(connection, sender, path, interface, method, parameters, invocation):
    session = parameters.unpack()[0]
    if method == "Activate":
        connection.emit_signal(None, portal_path, "org.freedesktop.portal.GlobalShortcuts",
                               "Activated",
                               GLib.Variant("(osta{sv})", (session, parameters.unpack()[1], 0, {})))
    elif method == "CloseSession":
        connection.emit_signal(None, session, "org.freedesktop.portal.Session", "Closed",
                               GLib.Variant("(a{sv})", ({},)))
    invocation.return_value(None)


bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
if answer != "absent":
    bus.register_object(portal_path, shortcuts_interface, on_portal_call, on_portal_property, None)
bus.register_object("/org/sorviken/test", control_interface, on_control_call)
Gio.bus_own_name_on_connection(bus, "org.freedesktop.portal.Desktop",
                               Gio.BusNameOwnerFlags.DO_NOT_QUEUE,
                               lambda *_: record("ready"), lambda *_: sys.exit(3))
GLib.MainLoop().run()
