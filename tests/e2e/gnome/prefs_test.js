// The extension's preferences window, built by gjs on a real GTK 4 display
// (gjs -m prefs_test.js EXTENSION_SOURCES COMPILED_SCHEMAS_DIR) against the
// extension's own schema in a memory backend: each row shows what the
// settings hold, follows their changes, and writes what the user picks.

import Adw from 'gi://Adw?version=1';
import Gdk from 'gi://Gdk?version=4.0';
import Gio from 'gi://Gio';
import Gtk from 'gi://Gtk?version=4.0';
import System from 'system';

const [sources, schemas] = ARGV;

let failures = 0;
function check(condition, what) {
    if (!condition) {
        failures++;
        printerr(`FAIL: ${what}`);
    }
}

Adw.init();
const source = Gio.SettingsSchemaSource.new_from_directory(schemas, null, false);
const settings = new Gio.Settings({
    settings_schema: source.lookup('org.sorviken.shell', false),
    backend: Gio.memory_settings_backend_new(),
});
const {fillPreferences, acceleratorOfPress, DIRECTIONS} =
    await import(`file://${sources}/prefsPages.js`);

const window = new Adw.PreferencesWindow();
const rows = fillPreferences(window, settings, {Adw, Gdk, Gio, Gtk});

// Every direction of the schema, and only those, in the list.
const schemaDirections = settings.settings_schema.get_key('direction').get_range().deepUnpack()[1]
    .deepUnpack();
check(JSON.stringify([...schemaDirections].sort()) === JSON.stringify([...DIRECTIONS].sort()),
    `the list's directions ${DIRECTIONS} are the schema's ${schemaDirections}`);
check(rows.direction.get_selected() === 0, 'the default direction, auto, is shown first');
settings.set_string('direction', 'rus-eng');
check(rows.direction.get_selected() === DIRECTIONS.indexOf('rus-eng'),
    'a change of the settings is shown at once');
rows.direction.set_selected(DIRECTIONS.indexOf('full'));
check(settings.get_string('direction') === 'full', 'the direction picked is written');

const toggle = rows.switchLayout.get_activatable_widget();
check(toggle.get_active() === true, 'the layout switch shows its default, on');
toggle.set_active(false);
check(settings.get_boolean('switch-layout') === false, 'the switch turned off is written');

const control = Gdk.ModifierType.CONTROL_MASK;
const shift = Gdk.ModifierType.SHIFT_MASK;
const cases = [
    [Gdk.KEY_K, control | shift, [Gdk.KEY_k, control | shift]],
    [Gdk.KEY_Pause, 0, [Gdk.KEY_Pause, 0]],
    [Gdk.KEY_F12, Gdk.ModifierType.SUPER_MASK, [Gdk.KEY_F12, Gdk.ModifierType.SUPER_MASK]],
    // Caps Lock held does not count as a modifier of the key.
    [Gdk.KEY_Pause, Gdk.ModifierType.LOCK_MASK, [Gdk.KEY_Pause, 0]],
    [Gdk.KEY_Control_L, control, null],
    [Gdk.KEY_Escape, 0, null],
    [Gdk.KEY_BackSpace, 0, ''],
];
for (const [keyval, state, expected] of cases) {
    const accelerator = acceleratorOfPress(Gtk, Gdk, keyval, state);
    const name = `${Gdk.keyval_name(keyval)} with ${state}`;
    if (expected === null || expected === '') {
        check(accelerator === expected, `${name} gives ${JSON.stringify(expected)}, not ${accelerator}`);
        continue;
    }
    const [parsed, parsedKey, parsedModifiers] = Gtk.accelerator_parse(accelerator ?? '');
    check(parsed && parsedKey === expected[0] && parsedModifiers === expected[1],
        `${name} gives ${accelerator}, which reads back as ${parsedKey}/${parsedModifiers}`);
}

if (failures > 0) {
    print(`0 passed, ${failures} failed`);
    System.exit(1);
}
print('preferences: every row shows and writes its setting');
