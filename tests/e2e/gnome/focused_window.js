// Prints the app id and the class of the window that has the keyboard focus
// in a GNOME Shell session, one line ("APP_ID WM_CLASS"), or nothing where
// none has. The shell's org.gnome.Shell.Introspect answers only the callers
// it trusts, known by a bus name of theirs: this takes that of the GTK
// portal backend, which the test session does not run, first.

const {Gio, GLib} = imports.gi;

const bus = Gio.DBus.session;
const [owned] = bus.call_sync('org.freedesktop.DBus', '/org/freedesktop/DBus',
    'org.freedesktop.DBus', 'RequestName',
    new GLib.Variant('(su)', ['org.freedesktop.impl.portal.desktop.gtk', 4]),
    new GLib.VariantType('(u)'), Gio.DBusCallFlags.NONE, 5000, null).deepUnpack();
if (owned !== 1)
    throw new Error('org.freedesktop.impl.portal.desktop.gtk has an owner already');
const [windows] = bus.call_sync('org.gnome.Shell.Introspect', '/org/gnome/Shell/Introspect',
    'org.gnome.Shell.Introspect', 'GetWindows', null, new GLib.VariantType('(a{ta{sv}})'),
    Gio.DBusCallFlags.NONE, 5000, null).recursiveUnpack();
for (const properties of Object.values(windows)) {
    if (properties['has-focus'])
        print(`${properties['app-id'] ?? ''} ${properties['wm-class'] ?? ''}`);
}
