/* exported init */
// The extension's entry for GNOME Shell 43 and 44, which load extensions as
// scripts: the fix itself is the ES module selectionFixer.js, which these
// versions import dynamically. Installed as extension.js.

const ExtensionUtils = imports.misc.extensionUtils;
const Main = imports.ui.main;

const Me = ExtensionUtils.getCurrentExtension();

class LegacyEntry {
    constructor() {
        this._fixer = null;
        // Each enable() counts up, so that an import that resolves after a
        // disable(), or after a later enable(), starts nothing.
        this._generation = 0;
    }

    enable() {
        const generation = ++this._generation;
        const settings = ExtensionUtils.getSettings();
        import(Me.dir.get_child('selectionFixer.js').get_uri()).then(module => {
            if (generation !== this._generation)
                return;
            this._fixer = new module.SelectionFixerExtension({
                settings,
                windowManager: Main.wm,
                notify: (title, body) => Main.notify(title, body),
                actionMode: () => Main.actionMode,
                inputMethod: Main.inputMethod,
                inputSources: () => imports.ui.status.keyboard.getInputSourceManager(),
                converter: Me.metadata['sorviken-convert'],
                clipboardKeeper: Me.metadata['sorviken-shell-clipboard'],
            });
            this._fixer.enable();
        }).catch(error => logError(error, `${Me.uuid}: cannot start`));
    }

    disable() {
        this._generation++;
        this._fixer?.disable();
        this._fixer = null;
    }
}

function init() {
    return new LegacyEntry();
}
