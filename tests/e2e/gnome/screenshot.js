// Takes a screenshot of a GNOME Shell session (gjs screenshot.js FILE):
// the shell's org.gnome.Shell.Screenshot answers only the callers it
// trusts, known by a bus name of theirs, so this takes that of GNOME's
// own screenshot tool, which the test session does not run, first.

const {Gio, GLib} = imports.gi;

const [file] = ARGV;
const bus = Gio.DBus.session;
const [owned] = bus.call_sync('org.freedesktop.DBus', '/org/freedesktop/DBus',
    'org.freedesktop.DBus', 'RequestName', new GLib.Variant('(su)', ['org.gnome.Screenshot', 4]),
    new GLib.VariantType('(u)'), Gio.DBusCallFlags.NONE, 5000, null).deepUnpack();
if (owned !== 1)
    throw new Error('org.gnome.Screenshot has an owner already');
const [success, written] = bus.call_sync('org.gnome.Shell.Screenshot', '/org/gnome/Shell/Screenshot',
    'org.gnome.Shell.Screenshot', 'Screenshot', new GLib.Variant('(bbs)', [false, false, file]),
    new GLib.VariantType('(bs)'), Gio.DBusCallFlags.NONE, 10000, null).deepUnpack();
if (!success)
    throw new Error(`the shell took no screenshot into ${written}`);
