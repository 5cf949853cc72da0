// The extension's preferences window: the key that fixes the selection,
// captured by pressing it, the direction and the layout switch, each bound
// to the extension's GSettings, which the running extension follows at
// once. Shared by both preferences entries (prefs.js), which hand it the
// toolkit's libraries: GTK 4 and libadwaita.

// The directions in the order the list shows them, as the schema's nicks.
export const DIRECTIONS = ['auto', 'eng-rus', 'rus-eng', 'full'];
const DIRECTION_TITLES = ['автоматически', 'ENG -> RUS', 'RUS -> ENG', 'в обе стороны'];

// The key as GNOME writes keys ("Pause", "<Control><Shift>k") for a press
// of `keyval` with `state`, or null for a press to wait past: a modifier
// alone. Escape cancels the capture (null too); BackSpace clears the key
// (an empty string).
export function acceleratorOfPress(Gtk, Gdk, keyval, state) {
    const modifiers = state & Gtk.accelerator_get_default_mod_mask();
    if (modifiers === 0 && keyval === Gdk.KEY_Escape)
        return null;
    if (modifiers === 0 && keyval === Gdk.KEY_BackSpace)
        return '';
    // A modifier alone is refused as no key, as GNOME's own settings do.
    const lower = Gdk.keyval_to_lower(keyval);
    if (!Gtk.accelerator_valid(lower, modifiers))
        return null;
    return Gtk.accelerator_name(lower, modifiers);
}

function hotkeyRow({Adw, Gtk, Gdk}, settings, window) {
    const row = new Adw.ActionRow({
        title: 'Клавиша исправления',
        subtitle: 'Нажмите кнопку, затем клавишу или сочетание; Backspace убирает клавишу',
    });
    const label = new Gtk.ShortcutLabel({
        disabled_text: 'нет',
        valign: Gtk.Align.CENTER,
    });
    const show = () => {
        const [first] = settings.get_strv('fix-selection-hotkey');
        label.set_accelerator(first ?? '');
    };
    show();
    settings.connect('changed::fix-selection-hotkey', show);

    const button = new Gtk.Button({label: 'Изменить…', valign: Gtk.Align.CENTER});
    button.connect('clicked', () => {
        const capture = new Adw.Window({
            modal: true,
            transient_for: window,
            title: 'Новая клавиша',
            default_width: 360,
            content: new Adw.StatusPage({
                title: 'Нажмите клавишу',
                description: 'Esc — отмена',
            }),
        });
        const keys = new Gtk.EventControllerKey();
        keys.connect('key-pressed', (_controller, keyval, _keycode, state) => {
            const modifiers = state & Gtk.accelerator_get_default_mod_mask();
            if (keyval === Gdk.KEY_Escape && modifiers === 0) {
                capture.close();
                return Gdk.EVENT_STOP;
            }
            const accelerator = acceleratorOfPress(Gtk, Gdk, keyval, state);
            if (accelerator === null)
                return Gdk.EVENT_STOP;
            settings.set_strv('fix-selection-hotkey', accelerator ? [accelerator] : []);
            capture.close();
            return Gdk.EVENT_STOP;
        });
        capture.add_controller(keys);
        capture.present();
    });
    row.add_suffix(label);
    row.add_suffix(button);
    return row;
}

function directionRow({Adw, Gtk}, settings) {
    const row = new Adw.ComboRow({
        title: 'Направление',
        model: Gtk.StringList.new(DIRECTION_TITLES),
    });
    const show = () => {
        const index = DIRECTIONS.indexOf(settings.get_string('direction'));
        row.set_selected(index < 0 ? 0 : index);
    };
    show();
    settings.connect('changed::direction', show);
    row.connect('notify::selected', () => {
        const nick = DIRECTIONS[row.get_selected()];
        if (nick && settings.get_string('direction') !== nick)
            settings.set_string('direction', nick);
    });
    return row;
}

function switchRow({Adw, Gtk, Gio}, settings, key, title, subtitle) {
    const row = new Adw.ActionRow({title, subtitle});
    const toggle = new Gtk.Switch({valign: Gtk.Align.CENTER});
    settings.bind(key, toggle, 'active', Gio.SettingsBindFlags.DEFAULT);
    row.add_suffix(toggle);
    row.set_activatable_widget(toggle);
    return row;
}

// Fills `window` (an Adw.PreferencesWindow) with the extension's choices on
// `settings`; `libraries` holds Adw, Gtk, Gdk and Gio. Returns the rows, by
// what they set, for tests.
export function fillPreferences(window, settings, libraries) {
    const {Adw} = libraries;
    const page = new Adw.PreferencesPage({title: 'Сорвикен', icon_name: 'input-keyboard-symbolic'});
    const group = new Adw.PreferencesGroup({
        title: 'Исправление выделенного',
        description: 'Выделите текст, набранный не в той раскладке, и нажмите клавишу.',
    });
    const rows = {
        hotkey: hotkeyRow(libraries, settings, window),
        direction: directionRow(libraries, settings),
        switchLayout: switchRow(libraries, settings, 'switch-layout',
            'Переключать раскладку после исправления',
            'На русскую после исправления в кириллицу, на латинскую — в латиницу'),
    };
    for (const row of Object.values(rows))
        group.add(row);
    page.add(group);
    window.add(page);
    return rows;
}
