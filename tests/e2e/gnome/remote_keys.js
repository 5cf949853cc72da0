// Presses keys in a GNOME Shell session as a person's keyboard would: through
// mutter's remote desktop interface (org.gnome.Mutter.RemoteDesktop), whose
// session lasts as long as this program's connection to the bus. Reads one
// command a line from standard input and writes "done" after each, once
// the keys have gone out:
//   tap KEYSYM...        each key pressed and released in turn
//   chord KEYSYM...      all pressed in order, then released in reverse
//   type TEXT            the text's characters, one key each
//   code KEYCODE...      the keys of those evdev codes, all pressed in order,
//                        then released in reverse: what they type is the
//                        active layout's, where keysyms would need one
// Keys are X keysym names (Control_L, Home, Pause, a).

imports.gi.versions.Gdk = '4.0';
const {Gio, GLib, Gdk} = imports.gi;

const bus = Gio.DBus.session;

function call(path, iface, method, args, type = null) {
    return bus.call_sync('org.gnome.Mutter.RemoteDesktop', path, iface, method, args, type,
        Gio.DBusCallFlags.NONE, 5000, null);
}

const [sessionPath] = call('/org/gnome/Mutter/RemoteDesktop', 'org.gnome.Mutter.RemoteDesktop',
    'CreateSession', null, new GLib.VariantType('(o)')).deepUnpack();
const SESSION = 'org.gnome.Mutter.RemoteDesktop.Session';
call(sessionPath, SESSION, 'Start', null);

function keysym(name) {
    const value = Gdk.keyval_from_name(name);
    if (value === 0 || value === 0xffffff)
        throw new Error(`no key is named ${name}`);
    return value;
}

function key(value, pressed) {
    call(sessionPath, SESSION, 'NotifyKeyboardKeysym', new GLib.Variant('(ub)', [value, pressed]));
}

// The first key of a new session can be lost before mutter has set up its
// device: a modifier alone goes first, which no program acts on.
key(keysym('Shift_L'), true);
key(keysym('Shift_L'), false);

const input = new Gio.DataInputStream({base_stream: new Gio.UnixInputStream({fd: 0})});
const output = new Gio.UnixOutputStream({fd: 1});
for (;;) {
    const [line] = input.read_line_utf8(null);
    if (line === null)
        break;
    const [command, ...rest] = line.split(' ');
    try {
        if (command === 'tap') {
            for (const name of rest) {
                key(keysym(name), true);
                key(keysym(name), false);
            }
        } else if (command === 'chord') {
            const values = rest.map(keysym);
            values.forEach(value => key(value, true));
            values.reverse().forEach(value => key(value, false));
        } else if (command === 'code') {
            const codes = rest.map(Number);
            const code = (value, pressed) => call(sessionPath, SESSION, 'NotifyKeyboardKeycode',
                new GLib.Variant('(ub)', [value, pressed]));
            codes.forEach(value => code(value, true));
            codes.reverse().forEach(value => code(value, false));
        } else if (command === 'type') {
            for (const character of rest.join(' ')) {
                const value = Gdk.unicode_to_keyval(character.codePointAt(0));
                key(value, true);
                key(value, false);
            }
        } else {
            throw new Error(`unknown command ${command}`);
        }
        output.write_all('done\n', null);
    } catch (error) {
        output.write_all(`error ${error.message}\n`, null);
    }
}
call(sessionPath, SESSION, 'Stop', null);
