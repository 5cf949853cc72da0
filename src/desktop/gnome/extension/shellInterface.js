// The extension's interface on the session bus, which `sorviken
// --fix-selection` calls (src/desktop/gnome/GnomeShellPlatform.cpp): one
// fix of the selection a call, and a signal after every fix, the key's
// too, that says how it went, never with the text.

export const BUS_NAME = 'org.sorviken.Sorviken.Shell';
export const OBJECT_PATH = '/org/sorviken/Sorviken/Shell';
export const INTERFACE = `
<node>
  <interface name="org.sorviken.Sorviken.Shell">
    <method name="FixSelection">
      <arg type="s" name="direction" direction="in"/>
      <arg type="s" name="outcome" direction="out"/>
      <arg type="s" name="message" direction="out"/>
    </method>
    <signal name="FixFinished">
      <arg type="s" name="outcome"/>
      <arg type="s" name="message"/>
    </signal>
  </interface>
</node>`;
