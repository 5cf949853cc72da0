// Stands in for the GNOME Shell extension on a session bus of the test's
// own (gjs fake_extension.js OUTCOME MESSAGE): answers every FixSelection
// with OUTCOME and MESSAGE, and writes the direction it was asked for to
// standard output, a line each, after "ready" once it owns its name.

const {Gio, GLib} = imports.gi;

const [outcome, message] = ARGV;
const INTERFACE = `
<node>
  <interface name="org.sorviken.Sorviken.Shell">
    <method name="FixSelection">
      <arg type="s" name="direction" direction="in"/>
      <arg type="s" name="outcome" direction="out"/>
      <arg type="s" name="message" direction="out"/>
    </method>
  </interface>
</node>`;

const service = {
    FixSelection(direction) {
        print(direction);
        return [outcome, message];
    },
};
const exported = Gio.DBusExportedObject.wrapJSObject(INTERFACE, service);
exported.export(Gio.DBus.session, '/org/sorviken/Sorviken/Shell');
const loop = new GLib.MainLoop(null, false);
Gio.bus_own_name_on_connection(Gio.DBus.session, 'org.sorviken.Sorviken.Shell',
    Gio.BusNameOwnerFlags.NONE, () => print('ready'), () => loop.quit());
loop.run();
