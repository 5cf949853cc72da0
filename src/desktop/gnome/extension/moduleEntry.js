// The extension's entry for GNOME Shell 45 and later, which load
// extensions as ES modules. Installed as extension.js.

import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';
import * as Keyboard from 'resource:///org/gnome/shell/ui/status/keyboard.js';

import {SelectionFixerExtension} from './selectionFixer.js';

export default class SorvikenExtension extends Extension {
    enable() {
        this._fixer = new SelectionFixerExtension({
            settings: this.getSettings(),
            windowManager: Main.wm,
            notify: (title, body) => Main.notify(title, body),
            actionMode: () => Main.actionMode,
            inputMethod: Main.inputMethod,
            inputSources: () => Keyboard.getInputSourceManager(),
            converter: this.metadata['sorviken-convert'],
            clipboardKeeper: this.metadata['sorviken-shell-clipboard'],
        });
        this._fixer.enable();
    }

    disable() {
        this._fixer.disable();
        this._fixer = null;
    }
}
