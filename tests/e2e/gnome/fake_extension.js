// Stands in for the GNOME Shell extension on a session bus of the test's
// own (gjs -m fake_extension.js OUTCOME MESSAGE), with the extension's own
// interface: answers every FixSelection with OUTCOME and MESSAGE, and
// writes the direction it was asked for to standard output, a line each,
// after "ready" once it owns its name.

import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import System from 'system';

import {BUS_NAME, INTERFACE, OBJECT_PATH} from '../../../src/desktop/gnome/extension/shellInterface.js';

const [outcome, message] = System.programArgs;

const service = {
    FixSelection(direction) {
        print(direction);
        return [outcome, message];
    },
};
const exported = Gio.DBusExportedObject.wrapJSObject(INTERFACE, service);
exported.export(Gio.DBus.session, OBJECT_PATH);
const loop = new GLib.MainLoop(null, false);
Gio.bus_own_name_on_connection(Gio.DBus.session, BUS_NAME,
    Gio.BusNameOwnerFlags.NONE, () => print('ready'), () => loop.quit());
loop.run();
