// Both entries of the GNOME Shell extension, checked by gjs without a shell
// (gjs -m entries_test.js EXTENSION_SOURCES SCRATCH_DIR): the GNOME 45+
// entry is imported as the ES module it is, with the shell's own modules
// stood in for by small stubs, and must export its class with enable and
// disable; the GNOME 43/44 script must parse and define init(). Neither
// runs here: that needs the shell (the end-to-end tests run the script
// entry under GNOME Shell 43).

import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import System from 'system';

const [sources, scratch, built] = ARGV;

function read(path) {
    return new TextDecoder().decode(GLib.file_get_contents(path)[1]);
}
function write(path, text) {
    GLib.file_set_contents(path, text);
}

let failures = 0;
function check(condition, what) {
    if (!condition) {
        failures++;
        printerr(`FAIL: ${what}`);
    }
}

// The shell's modules that the newer entry imports, as stubs.
GLib.mkdir_with_parents(scratch, 0o700);
write(`${scratch}/extension-stub.js`, `
export class Extension {
    constructor(metadata) { this.metadata = metadata; }
    getSettings() { return null; }
}`);
write(`${scratch}/main-stub.js`, 'export const wm = {};\nexport function notify() {}\n');
write(`${scratch}/keyboard-stub.js`, 'export function getInputSourceManager() { return null; }\n');
let entry = read(`${sources}/moduleEntry.js`);
const shellModules = {
    'resource:///org/gnome/shell/extensions/extension.js': `file://${scratch}/extension-stub.js`,
    'resource:///org/gnome/shell/ui/main.js': `file://${scratch}/main-stub.js`,
    'resource:///org/gnome/shell/ui/status/keyboard.js': `file://${scratch}/keyboard-stub.js`,
};
for (const [module, stub] of Object.entries(shellModules)) {
    check(entry.includes(`'${module}'`), `the entry imports ${module}`);
    entry = entry.replaceAll(`'${module}'`, `'${stub}'`);
}
write(`${scratch}/extension.js`, entry);
for (const module of ['selectionFixer.js', 'fixRules.js', 'layoutRules.js', 'clipboardKeeper.js', 'shellInterface.js'])
    Gio.File.new_for_path(`${sources}/${module}`).copy(Gio.File.new_for_path(`${scratch}/${module}`),
        Gio.FileCopyFlags.OVERWRITE, null, null);
// The lists made at build time, which fixRules.js imports.
Gio.File.new_for_path(`${built}/builtInRules.js`).copy(
    Gio.File.new_for_path(`${scratch}/builtInRules.js`), Gio.FileCopyFlags.OVERWRITE, null, null);

const {Extension} = await import(`file://${scratch}/extension-stub.js`);
const module = await import(`file://${scratch}/extension.js`);
const Entry = module.default;
check(typeof Entry === 'function' && Entry.prototype instanceof Extension,
    'the GNOME 45+ entry exports a class of the shell\'s Extension');
check(typeof Entry?.prototype.enable === 'function' && typeof Entry?.prototype.disable === 'function',
    'the GNOME 45+ entry has enable() and disable()');

// The GNOME 43/44 entry is a script: parsed, and init() defined, without
// running what needs the shell.
const legacy = read(`${sources}/legacyEntry.js`);
let init = null;
try {
    init = new Function('imports', 'logError', `${legacy}\nreturn init;`)({
        misc: {extensionUtils: {getCurrentExtension: () => ({})}},
        ui: {main: {}},
    }, () => {});
} catch (error) {
    check(false, `the GNOME 43/44 entry parses: ${error}`);
}
check(typeof init === 'function', 'the GNOME 43/44 entry defines init()');
const state = init?.();
check(typeof state?.enable === 'function' && typeof state?.disable === 'function',
    'its init() returns what has enable() and disable()');

if (failures > 0) {
    printerr(`${failures} checks failed`);
    System.exit(1);
}
print('both entries check out');
