/* exported init, fillPreferencesWindow */
// The preferences entry for GNOME Shell 43 and 44, which load it as a
// script: the window itself is built by the ES module prefsPages.js,
// imported dynamically. Installed as prefs.js.

const ExtensionUtils = imports.misc.extensionUtils;
const {Adw, Gdk, Gio, Gtk} = imports.gi;

const Me = ExtensionUtils.getCurrentExtension();

function init() {
}

function fillPreferencesWindow(window) {
    const settings = ExtensionUtils.getSettings();
    import(Me.dir.get_child('prefsPages.js').get_uri()).then(module => {
        module.fillPreferences(window, settings, {Adw, Gdk, Gio, Gtk});
    }).catch(error => logError(error, `${Me.uuid}: cannot build its preferences`));
}
