// The extension's interface on the session bus, which `sorviken
// --fix-selection` calls (src/desktop/gnome/GnomeShellPlatform.cpp): one
// fix of the selection a call, and a signal after every fix, the key's
// too, that says how it went, never with the text. FixSelectionWith takes
// options too: "switch-layout" (b) false keeps the input source for that
// fix. InputSources and ActivateInputSource give the program the user's
// sources (an xkb source's id and name, empty for any other) for the
// tray's fix of the clipboard (ShellInputSources.cpp).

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
    <method name="FixSelectionWith">
      <arg type="s" name="direction" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="s" name="outcome" direction="out"/>
      <arg type="s" name="message" direction="out"/>
    </method>
    <method name="InputSources">
      <arg type="a(ss)" name="sources" direction="out"/>
      <arg type="i" name="active" direction="out"/>
    </method>
    <method name="ActivateInputSource">
      <arg type="u" name="index" direction="in"/>
      <arg type="b" name="activated" direction="out"/>
    </method>
    <signal name="FixFinished">
      <arg type="s" name="outcome"/>
      <arg type="s" name="message"/>
    </signal>
  </interface>
</node>`;
