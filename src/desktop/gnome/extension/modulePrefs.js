// The preferences entry for GNOME Shell 45 and later, which load it as an
// ES module. Installed as prefs.js.

import Adw from 'gi://Adw';
import Gdk from 'gi://Gdk';
import Gio from 'gi://Gio';
import Gtk from 'gi://Gtk';
import {ExtensionPreferences} from 'resource:///org/gnome/Shell/Extensions/js/extensions/prefs.js';

import {fillPreferences} from './prefsPages.js';

export default class SorvikenPreferences extends ExtensionPreferences {
    fillPreferencesWindow(window) {
        fillPreferences(window, this.getSettings(), {Adw, Gdk, Gio, Gtk});
    }
}
