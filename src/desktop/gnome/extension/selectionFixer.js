// The fix of the selection inside GNOME Shell, which lends no program
// outside it the clipboard, the keys or a key of the session: the same
// flow as the program's own fix on X11. The clipboard is set aside in
// every MIME type it offers, the copy key goes to the focused program
// through a virtual keyboard of the shell's, the copied text is converted
// by the core (sorviken-convert; nothing is converted here), pasted, and
// the old clipboard put back once the program has handled the paste; the
// package's keeper (clipboardKeeper.js) holds the clipboard where the
// shell runs Xwayland, and the shell itself, less well, where it does not.
// The fix runs on the hotkey of its settings, and on D-Bus for `sorviken
// --fix-selection` (org.sorviken.Sorviken.Shell).

import Clutter from 'gi://Clutter';
import GLib from 'gi://GLib';
import Gio from 'gi://Gio';
import Meta from 'gi://Meta';
import Shell from 'gi://Shell';
import St from 'gi://St';

import {ClipboardKeeper} from './clipboardKeeper.js';
import * as Rules from './fixRules.js';
import * as Layouts from './layoutRules.js';
import {BUS_NAME, INTERFACE, OBJECT_PATH} from './shellInterface.js';

const HOTKEY_SETTING = 'fix-selection-hotkey';
// The evdev codes of the keys the fix sends, as the US keyboard has them.
const KEY_CODES = {Shift_L: 42, Control_L: 29, Home: 102, Right: 106, c: 46, v: 47};
const SWITCH_LAYOUT_SETTING = 'switch-layout';

// The time limits of the program's own fix (src/desktop/SelectionFix.h).
const TIMES = {
    otherFix: 10000,   // another fix running is waited for
    keysHeld: 3000,    // modifiers still held from a shortcut
    perType: 3000,     // the clipboard's owner, for each of its MIME types
    copy: 1500,        // the program, to take the clipboard after the copy key
    copyWithSelection: 3000, // the same, where the primary selection shows a selection
    pasteSettle: 300,  // the least time the program has to handle the paste key
    paste: 3000,       // the most time it has, before the user is told
    pasteGrace: 30000, // and then still, before the clipboard goes back
    converter: 10000,  // the core, to convert
    guard: 5000,       // after a fix, re-set copies of its clipboards are put back,
    resetWithin: 1000, // those that come this soon after another change of hands
};

// Types that stand for the X11 selection protocol, not for data.
const PROTOCOL_TYPES = ['TARGETS', 'TIMESTAMP', 'MULTIPLE', 'SAVE_TARGETS', 'DELETE',
    'INSERT_SELECTION', 'INSERT_PROPERTY'];
// A type that the shell does not keep a copy of (it keeps text and images):
// a clipboard left empty is emptied through it.
const NOTHING_TYPE = 'application/x-sorviken-nothing';
// IBus's input purposes of a field that holds a secret (IBus.InputPurpose).
const IBUS_PURPOSE_PASSWORD = 8;
const IBUS_PURPOSE_PIN = 9;

// The MIME types that hold text in UTF-8, the first the one the shell offers.
const TEXT_TYPES = ['text/plain;charset=utf-8', 'UTF8_STRING', 'text/plain'];
const HELD_MODIFIERS = Clutter.ModifierType.SHIFT_MASK | Clutter.ModifierType.CONTROL_MASK |
    Clutter.ModifierType.MOD1_MASK | Clutter.ModifierType.SUPER_MASK |
    Clutter.ModifierType.HYPER_MASK | Clutter.ModifierType.META_MASK |
    Clutter.ModifierType.MOD4_MASK;

export const Outcome = {
    Replaced: 'replaced',
    LeftOnClipboard: 'left-on-clipboard',
    NothingSelected: 'nothing-selected',
    Failed: 'failed',
    Excluded: 'excluded', // the settings turn the key off in the focused program
};

const encoder = new TextEncoder();
const decoder = new TextDecoder();

function textBytes(text) {
    return new GLib.Bytes(encoder.encode(text));
}

function bytesText(bytes) {
    return bytes ? decoder.decode(bytes.toArray()) : null;
}

function selectionTypeOf(clipboardType) {
    return clipboardType === St.ClipboardType.PRIMARY
        ? Meta.SelectionType.SELECTION_PRIMARY : Meta.SelectionType.SELECTION_CLIPBOARD;
}

class FixStop extends Error {
    constructor(outcome, message) {
        super(message);
        this.outcome = outcome;
    }
}

export class SelectionFixerExtension {
    // settings: the extension's Gio.Settings; windowManager: the shell's
    // (Main.wm), which binds keys; notify(title, body): a message to the
    // user; converter and clipboardKeeper: the paths that metadata names
    // for sorviken-convert and sorviken-shell-clipboard; actionMode(): what
    // the shell is doing (Main.actionMode), which takes the keys itself
    // unless it is Shell.ActionMode.NORMAL; inputMethod: the shell's input
    // method (Main.inputMethod), told what the focused text field is for;
    // inputSources(): the shell's input source manager, whose source a fix
    // switches.
    constructor({settings, windowManager, notify, converter, clipboardKeeper, actionMode,
        inputMethod = null, inputSources}) {
        this._inputSources = inputSources;
        this._settings = settings;
        this._inputMethod = inputMethod;
        this._actionMode = actionMode;
        this._windowManager = windowManager;
        this._notify = notify;
        this._converterPath = converter;
        this._keeperPath = clipboardKeeper;
        this._memory = new Rules.FixMemory();
        this._running = null;
        this._copyLatency = 0;
        // What the extension has running on the shell's main loop, every
        // piece of it ended by disable(): timeouts, signal handlers, the
        // converter's processes, the keepers, and the waits of a fix, which
        // a disable() ends at once (`_stops`).
        this._sources = new Set();
        this._handlers = new Set();
        this._processes = new Set();
        this._keepers = new Set();
        this._stops = new Set();
        this._aside = null;   // the clipboard that a running fix has set aside
        this._guard = null;   // the watch that follows a fix
        this._enabled = false;
    }

    // A timeout on the shell's main loop that disable() removes.
    _timeout(ms, callback) {
        const id = GLib.timeout_add(GLib.PRIORITY_DEFAULT, ms, () => {
            this._sources.delete(id);
            callback();
            return GLib.SOURCE_REMOVE;
        });
        this._sources.add(id);
        return id;
    }

    _removeTimeout(id) {
        if (this._sources.delete(id))
            GLib.source_remove(id);
    }

    // Resolves with the promise's value, or with `fallback` after `ms`;
    // rejects at once where the extension is disabled meanwhile.
    _within(promise, ms, fallback) {
        let timer = 0;
        let stop = null;
        const timeout = new Promise((resolve, reject) => {
            timer = this._timeout(ms, () => {
                timer = 0;
                resolve(fallback);
            });
            stop = reject;
            this._stops.add(stop);
        });
        return Promise.race([promise, timeout]).finally(() => {
            this._stops.delete(stop);
            if (timer)
                this._removeTimeout(timer);
        });
    }

    _delay(ms) {
        return this._within(new Promise(() => {}), ms, undefined);
    }

    // A signal handler of the shell's selection that disable() removes;
    // the function returned removes it, once.
    _connectSelection(signal, callback) {
        const id = this._selection.connect(signal, callback);
        this._handlers.add(id);
        return () => {
            if (this._handlers.delete(id))
                this._selection.disconnect(id);
        };
    }

    enable() {
        this._enabled = true;
        // Later shells reach the backend through the stage's context.
        const backend = global.stage.get_context?.()?.get_backend() ??
            Clutter.get_default_backend();
        const seat = backend.get_default_seat();
        this._keyboard = seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
        // A new device's first keys can be lost while the shell sets it up:
        // a modifier alone goes first, which no program acts on.
        this._keys([], 'Shift_L');
        this._selection = global.display.get_selection();
        // Which window had the focus when the primary selection last
        // changed hands: only a selection shown there may still be copied.
        this._primaryWindow = undefined;
        this._connectSelection('owner-changed', (_, type) => {
            if (type === Meta.SelectionType.SELECTION_PRIMARY)
                this._primaryWindow = global.display.get_focus_window();
        });
        // A key that the fix sends itself is not bound: it would start the
        // fix again, and take that key from every program.
        const refused = this._settings.get_strv(HOTKEY_SETTING).filter(Rules.isKeyTheFixSends);
        if (refused.length > 0) {
            this._notify('Сорвикен', `the hotkey ${refused.join(', ')} is a key that the fix ` +
                'itself sends to the program, which would start it again; it was not bound: ' +
                `choose another in ${HOTKEY_SETTING}, e.g. Pause`);
        } else {
            this._windowManager.addKeybinding(HOTKEY_SETTING, this._settings,
                Meta.KeyBindingFlags.IGNORE_AUTOREPEAT, Shell.ActionMode.NORMAL,
                () => this._fixOnHotkey());
        }
        this._dbus = Gio.DBusExportedObject.wrapJSObject(INTERFACE, this);
        this._dbus.export(Gio.DBus.session, OBJECT_PATH);
        this._nameId = Gio.bus_own_name_on_connection(Gio.DBus.session, BUS_NAME,
            Gio.BusNameOwnerFlags.NONE, null, null);
    }

    // Ends a fix in progress with the clipboard put back, and everything
    // the extension has running on the shell.
    disable() {
        this._enabled = false;
        this._windowManager.removeKeybinding(HOTKEY_SETTING);
        Gio.bus_unown_name(this._nameId);
        this._dbus.unexport();
        this._dbus = null;
        this._memory.forget();
        const aside = this._aside;
        this._aside = null;
        this._guard?.stop();
        this._guard = null;
        for (const stop of [...this._stops])
            stop(new FixStop(Outcome.Failed, 'the extension was turned off during the fix; ' +
                'the clipboard is as it was'));
        this._stops.clear();
        if (aside)
            this._putBackAtOnce(aside);
        for (const keeper of [...this._keepers])
            keeper.abandon();
        this._keepers.clear();
        for (const process of this._processes)
            process.force_exit();
        this._processes.clear();
        for (const id of this._sources)
            GLib.source_remove(id);
        this._sources.clear();
        for (const id of this._handlers)
            this._selection.disconnect(id);
        this._handlers.clear();
        this._keyboard?.run_dispose();
        this._keyboard = null;
    }

    // The clipboard set aside put back without waiting, as disable() must:
    // the keeper, told to end, puts it back itself in every type; the shell
    // holds it in one.
    _putBackAtOnce(saved) {
        if (saved.back)
            return;
        saved.back = true;
        const keeper = saved.keeper;
        saved.keeper = null;
        if (keeper) {
            if (saved.touched)
                keeper.abandon();
            else
                keeper.leave();
        } else if (saved.touched) {
            this._restoreInShell(saved.types);
        }
    }

    // D-Bus: FixSelection(direction) -> (outcome, message); an empty
    // direction is the one in the settings.
    FixSelectionAsync([direction], invocation) {
        this._fixForBus(direction, true, invocation);
    }

    // D-Bus: FixSelectionWith(direction, options) -> (outcome, message).
    FixSelectionWithAsync([direction, options], invocation) {
        const switchLayout = options['switch-layout']?.deepUnpack?.();
        this._fixForBus(direction, switchLayout !== false, invocation);
    }

    _fixForBus(direction, switchLayout, invocation) {
        if (direction !== '' && !Rules.DIRECTIONS.includes(direction)) {
            invocation.return_dbus_error('org.freedesktop.DBus.Error.InvalidArgs',
                `unknown direction "${direction}": use ${Rules.DIRECTIONS.join(', ')}`);
            return;
        }
        this.fix(direction || this._settings.get_string('direction'), switchLayout).then(
            ({outcome, message}) =>
                invocation.return_value(new GLib.Variant('(ss)', [outcome, message])));
    }

    // The user's sources, as the shell lists them, and the active one.
    _sourceList() {
        const manager = this._inputSources?.();
        if (!manager?.inputSources)
            return {sources: [], active: -1};
        const sources = Object.keys(manager.inputSources).map(Number).sort((a, b) => a - b)
            .map(index => manager.inputSources[index]);
        return {sources, active: manager.currentSource ? sources.indexOf(manager.currentSource) : -1};
    }

    // D-Bus: InputSources() -> (sources, active).
    InputSources() {
        const {sources, active} = this._sourceList();
        return [sources.map(source => source.type === 'xkb'
            ? [source.id, source.displayName ?? ''] : ['', '']), active];
    }

    // D-Bus: ActivateInputSource(index) -> activated; xkb sources only.
    ActivateInputSource(index) {
        const {sources} = this._sourceList();
        const source = sources[index];
        if (!source || source.type !== 'xkb')
            return false;
        source.activate(false);
        return true;
    }

    _fixOnHotkey() {
        // Set to such a key since: never a fix from within a fix.
        if (this._settings.get_strv(HOTKEY_SETTING).some(Rules.isKeyTheFixSends))
            return;
        this.fix(this._settings.get_string('direction')).then(({outcome, message}) => {
            if (this._enabled && message !== '' && outcome !== Outcome.Excluded)
                this._notify('Сорвикен', message);
        });
    }

    // One fix at a time: a second one waits for the first. `switchLayout`
    // false keeps the input source, whatever the settings say.
    async fix(direction, switchLayout = true) {
        const earlier = this._running;
        const mine = (async () => {
            if (earlier && await this._within(earlier.then(() => true), TIMES.otherFix, false) !== true)
                return {outcome: Outcome.Failed, message: 'another fix of the selection is still running; nothing was changed'};
            try {
                const previous = this._memory.last;
                const result = await this._fix(direction);
                if (switchLayout &&
                    (result.outcome === Outcome.Replaced || result.outcome === Outcome.LeftOnClipboard))
                    this._switchInputSource(previous, this._memory.last);
                return result;
            } catch (error) {
                if (error instanceof FixStop)
                    return {outcome: error.outcome, message: error.message};
                logError(error, 'Сорвикен: the fix of the selection failed');
                return {outcome: Outcome.Failed, message: `the fix failed: ${error.message}`};
            }
        })();
        this._running = mine;
        const result = await mine;
        if (this._running === mine)
            this._running = null;
        // Every fix, by the key or asked for, says how it went, never with
        // the text: for whoever waits for the key's fix to be over.
        this._dbus?.emit_signal('FixFinished',
            new GLib.Variant('(ss)', [result.outcome, result.message]));
        return result;
    }

    // After a fix that converted text: the input source the text was meant
    // for, or on a second press the one of before the fix it undid. A
    // shell whose sources cannot be read or switched is left as it is, and
    // the fix, done already, stands.
    _switchInputSource(previous, done) {
        if (!done || done === previous)
            return;
        try {
            if (!this._settings.get_boolean(SWITCH_LAYOUT_SETTING))
                return;
            const {sources, active} = this._sourceList();
            if (active < 0)
                return;
            done.sourceBefore = Layouts.rememberedSource(sources, active);
            const wanted = Layouts.sourceForFix(sources, active, previous, done);
            if (wanted !== null)
                sources[wanted].activate(false);
        } catch (error) {
            logError(error, 'Сорвикен: the input source was not switched');
        }
    }

    async _fix(direction) {
        const converter = this._converter();
        const window = global.display.get_focus_window();
        if (!window)
            throw new FixStop(Outcome.Failed, 'no window has the keyboard focus');
        // Keys would go to the shell itself, not to the window.
        if (this._actionMode() !== Shell.ActionMode.NORMAL) {
            throw new FixStop(Outcome.Failed, 'the shell itself has the keyboard (its overview ' +
                'or a menu is open); nothing was changed');
        }
        // A fix of its own now, whose clipboard is watched by itself.
        this._guard?.stop();
        const names = this._programNames(window);
        const program = names[0] ? `the focused program (${names[0]})` : 'the focused program';
        if (Rules.isExcluded(names, Rules.readExcludedPrograms(this._readUserFile('settings.conf'))))
            return {outcome: Outcome.Excluded, message: `the key does nothing in ${program}, as the settings ask`};
        if (this._inPasswordField()) {
            throw new FixStop(Outcome.Failed, `the keyboard focus is in a password field of ` +
                `${program}: its text is not to be copied or converted, and nothing was touched`);
        }
        // The window copied from: one that takes the focus meanwhile would
        // get the keys and the paste.
        this._copiedFrom = window;
        if (Rules.isTerminal(names, this._userTerminals()))
            return this._fixInTerminal(converter, direction, names);
        const ownKeys = Rules.ownKeysOf(names);
        if (ownKeys) {
            throw new FixStop(Outcome.Failed, `${program} copies and pastes with ${ownKeys}, ` +
                'which the fix does not send under GNOME; nothing was touched');
        }
        await this._waitUntilModifiersReleased();

        const saved = await this._setClipboardAside();
        this._aside = saved;
        try {
            return await this._copyAndPaste(converter, direction, saved, names, program);
        } catch (error) {
            // Whatever stopped the fix, the clipboard it set aside goes back.
            await this._putBack(saved);
            throw error;
        } finally {
            saved.stopWatching();
            if (this._aside === saved)
                this._aside = null;
            if (this._enabled)
                this._guardAfterFix(saved);
        }
    }

    // For a while after a fix, the clipboard is watched. Clipboard history
    // tools and watchers re-set each new clipboard as their own, at times
    // only after the fix put the user's back: a copy of text the fix brought
    // onto the clipboard (`saved.texts`: the copied selection, the line, the
    // conversion) that comes at once after another change of hands is put
    // back as the user's again. A program's late copy of its selection
    // (`saved.lateCopy`) is put back whenever it comes. The fix's keeper,
    // where it still listens (`saved.idle`), puts it back in every type;
    // the shell, in one. A copy the user makes later is left alone.
    _guardAfterFix(saved) {
        this._guard?.stop();
        const userText = this._textOf(saved.types);
        const resets = [...saved.texts].filter(text => text && text !== userText);
        let lateCopy = saved.lateCopy && saved.lateCopy !== userText ? saved.lateCopy : null;
        let keeper = saved.idle ?? null;
        saved.idle = null;
        if (resets.length === 0 && lateCopy === null) {
            this._leaveKeeper(keeper);
            return;
        }
        let lastChange = GLib.get_monotonic_time();
        let checking = Promise.resolve();
        const stopWatching = this._watchClipboardOwner(() => {
            const now = GLib.get_monotonic_time();
            const atOnce = now - lastChange < TIMES.resetWithin * 1000;
            lastChange = now;
            checking = checking.then(async () => {
                const text = await this._readText(St.ClipboardType.CLIPBOARD);
                // A slow program's copies come one after another: the late
                // one, then the one of the keys that followed it.
                const late = lateCopy !== null && text === lateCopy;
                if (!late && (!atOnce || text === null || !resets.includes(text)))
                    return;
                log("Сорвикен: a copy of the fix's clipboard came after it; the clipboard is put back");
                if (keeper) {
                    try {
                        await keeper.restore();
                    } catch (error) {
                        log(`Сорвикен: ${error.message}; the shell puts the clipboard back itself`);
                        this._keepers.delete(keeper);
                        keeper = null;
                        this._restoreInShell(saved.types);
                    }
                } else {
                    this._restoreInShell(saved.types);
                }
            }).catch(() => {});
        });
        const guard = {
            stop: () => {
                stopWatching();
                this._removeTimeout(timer);
                this._leaveKeeper(keeper);
                keeper = null;
                if (this._guard === guard)
                    this._guard = null;
            },
        };
        const timer = this._timeout(lateCopy !== null ? TIMES.pasteGrace : TIMES.guard,
            () => guard.stop());
        this._guard = guard;
    }

    // Lets a keeper go: it keeps serving the clipboard it holds, if any,
    // until another program takes it.
    _leaveKeeper(keeper) {
        if (!keeper)
            return;
        this._keepers.delete(keeper);
        keeper.leave();
    }

    // The text of a clipboard set aside, where it had one.
    _textOf(types) {
        const mimetype = TEXT_TYPES.find(type => types.has(type));
        return mimetype ? bytesText(types.get(mimetype)) : null;
    }

    async _copyAndPaste(converter, direction, saved, names, program) {
        const primaryBefore = await this._readText(St.ClipboardType.PRIMARY);
        const copiesLine = Rules.copiesLineWithoutSelection(names);
        // No ping tells when the program is done with the key: the wait
        // goes by time, longer where the primary selection shows something
        // to copy (CopyWait.h), though not where it was shown in another
        // window; a copy later than that is caught while the words before
        // the caret are selected.
        const shownHere = primaryBefore !== null && primaryBefore !== '' &&
            (this._primaryWindow === undefined || this._primaryWindow === this._copiedFrom);
        const copy = await this._copy(shownHere ? TIMES.copyWithSelection : TIMES.copy);
        if (!copy) {
            if (shownHere) {
                // The program shows a selection and has not copied it: a
                // selection it keeps showing after it is gone (Qt's), or
                // a copy still to come, which is put back whenever it
                // comes (_guardAfterFix), and caught as a late copy while
                // the words before the caret are selected.
                saved.lateCopy = primaryBefore;
            }
            return this._fixBeforeCaret(converter, direction, saved, program, copiesLine);
        }
        const selected = await this._readText(St.ClipboardType.CLIPBOARD);
        if (selected === null)
            throw new FixStop(Outcome.Failed, 'the copied text could not be read; nothing was changed');
        saved.texts.add(selected);
        if (!Rules.copyIsSelection(selected, primaryBefore, copiesLine)) {
            // A program that copies its line may have moved its caret doing
            // so: the words before it are no longer the ones meant.
            if (!copiesLine)
                return this._fixBeforeCaret(converter, direction, saved, program, copiesLine);
            // Its copy of the line put the caret at the line's start, where
            // the next letters typed would land: End puts it at the line's
            // end, where it is when the user has just typed.
            this._checkFocus(program);
            this._keys([], 'End');
            throw new FixStop(Outcome.NothingSelected, Rules.lineCopiedMessage(program));
        }
        const replacement = this._memory.originalOf(selected, this._copiedFrom) ??
            await this._replacementOf(converter, direction, selected);
        return this._paste(saved, program, selected, replacement);
    }

    // With nothing selected: the line up to the caret selected (Shift+Home)
    // and copied, its trailing mistyped words found by the core, and only
    // those selected, by moving the selection's far end back over the rest
    // (Shift+Right), so that the paste leaves the caret where it was.
    async _fixBeforeCaret(converter, direction, saved, program, copiesLine) {
        const nothingChanged = why =>
            new FixStop(Outcome.NothingSelected, `nothing is selected, and ${why}`);
        // The selection of the line up to the caret taken back to the caret,
        // nothing left selected: one character short, then Right, which
        // lands on the caret where it goes to a selection's end and where it
        // steps on from the far end (a selection walked back to nothing
        // leaves Firefox dropping the next keys typed).
        const putCaretBack = line => {
            const length = Rules.characterCount(line);
            if (length === 0)
                return;
            if (Rules.countsOneKeyPerCharacter(line) && length <= Rules.LONGEST_LINE_TO_STEP_OVER &&
                length > 1)
                this._keys(['Shift_L'], 'Right', length - 1);
            this._keys([], 'Right');
        };
        await this._waitUntilModifiersReleased();
        // The first copy come late, now or while the line is copied: the
        // keys sent have changed a live selection, and nothing is pasted.
        const lateCopy = () => new FixStop(Outcome.Failed,
            `${program} copied its selection late, while the words before the caret were being ` +
            'selected: nothing was pasted, the clipboard is as it was, and the selection may ' +
            "have moved to the line's start");
        const changesBefore = saved.changes;
        this._checkFocus(program);
        this._keys(['Shift_L'], 'Home');
        if (saved.changes !== changesBefore)
            throw lateCopy();
        const copied = await this._copy(TIMES.copy);
        if (saved.changes > changesBefore + (copied ? 1 : 0))
            throw lateCopy();
        const line = copied ? await this._readText(St.ClipboardType.CLIPBOARD) : null;
        // The selection the program showed, copied now, or a copy that it
        // is too busy to hand over: its late copy.
        if (saved.lateCopy && (line === null || line === saved.lateCopy))
            throw lateCopy();
        if (!line) {
            // Whatever Shift+Home selected, a password field's whole text
            // perhaps, which refuses the copy, is collapsed where the caret
            // was: the next key typed would replace it.
            this._keys([], 'Right');
            throw nothingChanged(copied ? 'the caret has no words before it on its line'
                : `${program} copied nothing of the line before the caret (a password field ` +
                  'refuses to); the caret is back at its place, or one character to the right ' +
                  "where it was at the line's start");
        }
        saved.texts.add(line);
        // Shift+Home selected nothing where the caret was at the line's
        // start; an editor that copies its line then copied no selection.
        const selectedNow = copiesLine ? await this._readText(St.ClipboardType.PRIMARY) : null;
        if (!Rules.isLineBeforeCaret(line) || !Rules.copyIsSelection(line, selectedNow, copiesLine))
            throw nothingChanged('the caret has no words before it on its line');
        if (Rules.characterCount(line) > Rules.LONGEST_LINE_TO_STEP_OVER) {
            putCaretBack(line);
            throw nothingChanged('the line before the caret is too long to select word by word');
        }
        let found = this._memory.atLineEnd(line, this._copiedFrom);
        if (!found) {
            const answer = await this._convert(converter,
                ['--before-caret', ...Rules.converterArguments(direction)], line);
            found = answer.status === 0 ? Rules.readBeforeCaretAnswer(answer.text, line) : null;
        }
        if (!found || !Rules.countsOneKeyPerCharacter(Rules.leadingCharacters(line, found.before))) {
            putCaretBack(line);
            throw nothingChanged(found
                ? 'the words before the caret cannot be selected one key a character'
                : 'the words before the caret look typed as meant');
        }
        this._keys(['Shift_L'], 'Right', found.before);
        // The paste replaces whatever the keys selected: a program that
        // steps over other units than the fix counted, or that let the
        // selection go, would have other text replaced.
        const selected = await this._selectedNow(saved, found.original);
        if (selected !== found.original) {
            if (selected)
                putCaretBack(selected);
            else
                this._keys([], 'Right');
            throw new FixStop(Outcome.Failed,
                `the keys meant to select the words before the caret selected other text in ` +
                `${program}: nothing was pasted, and the clipboard is as it was`);
        }
        return this._paste(saved, program, found.original, found.replacement,
            Rules.leadingCharacters(line, found.before));
    }

    // What the program has selected once it has handled the keys sent: from
    // its primary selection where that shows `expected`, else from a copy.
    async _selectedNow(saved, expected) {
        await this._delay(Math.min(Math.max(this._copyLatency * 3, 50), TIMES.pasteSettle));
        if (await this._readText(St.ClipboardType.PRIMARY) === expected)
            return expected;
        if (!await this._copy(TIMES.copy))
            return null;
        const copied = await this._readText(St.ClipboardType.CLIPBOARD);
        if (copied)
            saved.texts.add(copied);
        return copied;
    }

    // Serves the replacement, sends the paste key, waits until the program
    // has handled it, and puts the old clipboard back.
    async _paste(saved, program, original, replacement, lineBefore = null) {
        saved.texts.add(replacement);
        if (saved.keeper)
            return this._pasteThroughKeeper(saved, program, original, replacement, lineBefore);
        const source = this._hold(St.ClipboardType.CLIPBOARD, TEXT_TYPES[0], textBytes(replacement));
        await this._waitUntilModifiersReleased();
        try {
            this._checkFocus(program);
        } catch (error) {
            await this._putBack(saved, source, replacement);
            throw error;
        }
        this._keys(['Control_L'], 'v');
        return this._pasteUnseen(saved, program, original, replacement, lineBefore, source);
    }

    // The paste key has gone out, and no one can tell when the program
    // fetches the paste: the shell tells no one, and a clipboard history
    // tool's or watcher's copy of the conversion may be what it fetches
    // from. The conversion stays on offer while the program's selection is
    // still there (a copy gives it back), the pasted text is read back with
    // a copy where its characters take one key each, and the clipboard goes
    // back only then, or once the grace time is over.
    async _pasteUnseen(saved, program, original, replacement, lineBefore, source) {
        const started = GLib.get_monotonic_time();
        const elapsed = () => (GLib.get_monotonic_time() - started) / 1000;
        const copiesLine = Rules.copiesLineWithoutSelection(this._programNames(this._copiedFrom));
        let offered = source;
        const offerAgain = () => {
            offered = this._hold(St.ClipboardType.CLIPBOARD, TEXT_TYPES[0], textBytes(replacement));
        };
        let told = false;
        let shown = null;
        try {
            // The program's answer to the copy key, many times over.
            await this._delay(Math.min(Math.max(this._copyLatency * 5, TIMES.pasteSettle), TIMES.paste));
            if (copiesLine) {
                // Its copy key copies its line where nothing is selected,
                // and may move its caret: no copy is sent to look.
                shown = 'unknown';
            }
            while (shown === null) {
                this._checkFocus(program);
                if (!await this._copy(TIMES.copy)) {
                    shown = await this._readBack(program, replacement);
                    break;
                }
                const copied = await this._readText(St.ClipboardType.CLIPBOARD);
                offerAgain();
                if (copied !== original) {
                    // Not what was selected: the paste went in, and the
                    // program selects what it pasted, or something else.
                    shown = copied === replacement ? 'shown' : 'other';
                    break;
                }
                // What was selected is still there: the paste is to come.
                if (elapsed() > TIMES.paste && !told) {
                    told = true;
                    this._notify('Сорвикен', `${program} has not taken the paste after ` +
                        `${TIMES.paste / 1000} s; the conversion stays on the clipboard for it up ` +
                        `to ${TIMES.pasteGrace / 1000} s more, then the clipboard is put back`);
                }
                if (elapsed() > TIMES.paste + TIMES.pasteGrace)
                    break;
                await this._delay(TIMES.pasteSettle);
            }
        } catch (error) {
            await this._putBack(saved, offered, replacement);
            throw error;
        }
        await this._putBack(saved, offered, replacement);
        if (shown === null)
            throw new FixStop(Outcome.Failed, `${program} took no paste; the clipboard is as it was before`);
        if (shown === 'other') {
            throw new FixStop(Outcome.Failed, `the text before the caret in ${program} is not the ` +
                'conversion after the paste; check it (Ctrl+Z undoes the paste): the clipboard is as it was');
        }
        this._memory.remember(original, replacement, this._copiedFrom, lineBefore);
        if (shown === 'unknown') {
            return {outcome: Outcome.Replaced, message: `${program} gives no sign that it took the ` +
                'paste, which could not be read back: check the text; the clipboard is as it was'};
        }
        return {outcome: Outcome.Replaced, message: ''};
    }

    // With nothing selected after the paste: the characters before the
    // caret selected (Shift+Left), copied and compared with the conversion,
    // and the selection collapsed where the caret was (Right). 'shown',
    // 'other', or 'unknown' where the conversion is not one key a character.
    async _readBack(program, replacement) {
        const length = Rules.characterCount(replacement);
        if (!Rules.countsOneKeyPerCharacter(replacement) || length > Rules.LONGEST_LINE_TO_STEP_OVER)
            return 'unknown';
        this._checkFocus(program);
        this._keys(['Shift_L'], 'Left', length);
        const copied = await this._copy(TIMES.copy);
        const text = copied ? await this._readText(St.ClipboardType.CLIPBOARD) : null;
        this._keys([], 'Right');
        if (!copied)
            return 'unknown';
        return text === replacement ? 'shown' : 'other';
    }

    // The keeper serves the replacement and says when the program has
    // fetched it. Before the paste key, the shell must show the keeper's
    // clipboard, read back as the replacement: the shell's own reads of a
    // new clipboard then came before, and only the program's paste is left
    // to come. Where another program takes the clipboard from the keeper
    // meanwhile (an X11 watcher that re-sets each clipboard as its own), the
    // keeper cannot see the paste: it is waited for as without a keeper.
    async _pasteThroughKeeper(saved, program, original, replacement, lineBefore) {
        const shown = this._nextClipboardOwner();
        try {
            if (!await saved.keeper.serve(replacement))
                throw new FixStop(Outcome.Failed, 'the clipboard could not be taken; nothing was changed');
            // A watcher that takes each clipboard as its own may be reading
            // it still when the shell is asked: it is given until the copy
            // time is over to offer the same.
            const deadline = GLib.get_monotonic_time() + TIMES.copy * 1000;
            let offered = await this._within(shown.taken, TIMES.copy, false) &&
                await this._readText(St.ClipboardType.CLIPBOARD) === replacement;
            while (!offered && GLib.get_monotonic_time() < deadline) {
                await this._delay(50);
                offered = await this._readText(St.ClipboardType.CLIPBOARD) === replacement;
            }
            if (!offered) {
                throw new FixStop(Outcome.Failed,
                    'the shell does not offer the conversion on the clipboard; nothing was changed');
            }
        } finally {
            shown.stop();
        }
        const changesShown = saved.changes;
        await saved.keeper.markPaste();
        await this._waitUntilModifiersReleased();
        this._checkFocus(program);
        if (saved.changes !== changesShown) {
            // Taken from the keeper already: the paste is waited for
            // without it, from whoever offers the conversion now.
            if (await this._readText(St.ClipboardType.CLIPBOARD) !== replacement) {
                throw new FixStop(Outcome.Failed, 'another program took the clipboard before the ' +
                    'paste; nothing was changed, and the clipboard is as it was');
            }
            this._keys(['Control_L'], 'v');
            return this._pasteUnseen(saved, program, original, replacement, lineBefore, null);
        }
        this._keys(['Control_L'], 'v');
        const pasted = await saved.keeper.waitForPaste(() => this._notify('Сорвикен',
            `${program} has not taken the paste after ${TIMES.paste / 1000} s; the conversion ` +
            `stays on the clipboard for it up to ${TIMES.pasteGrace / 1000} s more, then the ` +
            'clipboard is put back'));
        if (pasted === 'taken') {
            // Another program took the clipboard before the program fetched
            // the paste: whether it pasted is read from the document, and
            // the keeper puts the clipboard back after.
            return this._pasteUnseen(saved, program, original, replacement, lineBefore, null);
        }
        // The keeper has put the clipboard back, pasted or not, and can again.
        saved.idle = saved.keeper;
        saved.keeper = null;
        saved.back = true;
        if (this._dataTypes(saved.types).length === 0)
            this._emptyClipboard();
        if (!pasted)
            throw new FixStop(Outcome.Failed, `${program} took no paste; the clipboard is as it was before`);
        this._memory.remember(original, replacement, this._copiedFrom, lineBefore);
        return {outcome: Outcome.Replaced, message: ''};
    }

    // Calls `changed()` each time the clipboard changes hands, until the
    // function returned is called.
    _watchClipboardOwner(changed) {
        return this._connectSelection('owner-changed', (_, type) => {
            if (type === Meta.SelectionType.SELECTION_CLIPBOARD)
                changed();
        });
    }

    // A promise (`taken`) of the clipboard's next owner, until stop().
    _nextClipboardOwner() {
        let stop = null;
        const taken = new Promise(resolve => {
            stop = this._watchClipboardOwner(() => resolve(true));
        });
        return {taken, stop};
    }

    async _fixInTerminal(converter, direction, names) {
        const selected = await this._readText(St.ClipboardType.PRIMARY);
        if (!selected)
            throw new FixStop(Outcome.NothingSelected, 'nothing is selected in the terminal');
        const replacement = this._memory.originalOf(selected, this._copiedFrom) ??
            await this._replacementOf(converter, direction, selected);
        for (const type of [St.ClipboardType.CLIPBOARD, St.ClipboardType.PRIMARY])
            this._hold(type, TEXT_TYPES[0], textBytes(replacement));
        this._memory.remember(selected, replacement, this._copiedFrom);
        return {
            outcome: Outcome.LeftOnClipboard,
            message: `the focused window is a terminal (${names[0]}), where Ctrl+C would ` +
                'interrupt the running program: its selection was converted and left on the ' +
                `clipboard; paste it with ${Rules.terminalPasteKey(names)}`,
        };
    }

    // What replaces the selection: the core's conversion; in the automatic
    // direction, where no word looks mistyped, the whole text both ways, so
    // that the key always does something visible.
    async _replacementOf(converter, direction, selected) {
        const args = Rules.converterArguments(direction);
        const converted = this._checkedConversion(selected,
            await this._convert(converter, args, selected));
        if (direction !== 'auto' || converted !== selected)
            return converted;
        return this._checkedConversion(selected,
            await this._convert(converter, Rules.converterArguments('full'), selected));
    }

    // The converter's text, trusted only as the conversion it must be: key
    // by key, one character for each, so never empty for a selection, nor
    // of another length.
    _checkedConversion(selected, converted) {
        if (converted.status !== 0)
            throw new FixStop(Outcome.Failed, `sorviken-convert failed: ${converted.error}; nothing was changed`);
        const expected = Rules.characterCount(selected);
        const got = Rules.characterCount(converted.text);
        if (got !== expected) {
            throw new FixStop(Outcome.Failed, `sorviken-convert gave ${got} characters for a ` +
                `selection of ${expected}; nothing was changed`);
        }
        return converted.text;
    }

    _converter() {
        const named = this._converterPath;
        if (named && GLib.file_test(named, GLib.FileTest.IS_EXECUTABLE))
            return named;
        const found = GLib.find_program_in_path('sorviken-convert');
        if (!found)
            throw new FixStop(Outcome.Failed, 'sorviken-convert is not installed; nothing was changed');
        return found;
    }

    // Runs the core on `input`: {status, text, error}.
    _convert(converter, args, input) {
        const process = Gio.Subprocess.new([converter, ...args],
            Gio.SubprocessFlags.STDIN_PIPE | Gio.SubprocessFlags.STDOUT_PIPE |
            Gio.SubprocessFlags.STDERR_PIPE);
        this._processes.add(process);
        const cancellable = new Gio.Cancellable();
        const ran = new Promise((resolve, reject) => {
            process.communicate_async(textBytes(input), cancellable, (_, result) => {
                this._processes.delete(process);
                try {
                    const [, stdout, stderr] = process.communicate_finish(result);
                    const exited = process.get_if_exited();
                    const said = (bytesText(stderr) ?? '').trim();
                    // What went wrong, where it said nothing itself.
                    const end = exited ? `it ended with status ${process.get_exit_status()}`
                        : `it was killed by signal ${process.get_term_sig()}`;
                    resolve({
                        status: exited ? process.get_exit_status() : -1,
                        text: bytesText(stdout) ?? '',
                        error: said !== '' ? said : end,
                    });
                } catch (error) {
                    reject(error);
                }
            });
        });
        const stopped = () => {
            cancellable.cancel();
            this._processes.delete(process);
            process.force_exit();
        };
        return this._within(ran, TIMES.converter, null).then(answer => {
            if (answer)
                return answer;
            stopped();
            throw new FixStop(Outcome.Failed,
                `sorviken-convert did not answer within ${TIMES.converter / 1000} s; nothing was changed`);
        }, error => {
            stopped();
            throw error;
        });
    }

    // The clipboard set aside before anything changes: in every MIME type
    // it offers, by the shell (`types`), and by the keeper where it can keep
    // it; `touched` turns true once anyone takes the clipboard, since only
    // a clipboard that changed needs putting back.
    async _setClipboardAside() {
        const types = await this._saveClipboard();
        const keeper = await ClipboardKeeper.start(this._keeperPath, [...types.keys()]);
        if (keeper)
            this._keepers.add(keeper);
        // `changes`: how often the clipboard changed hands since; `texts`:
        // what the fix brought onto it, watched for after it.
        const saved = {types, keeper, touched: false, back: false, changes: 0, texts: new Set(),
            lateCopy: null};
        saved.stopWatching = this._watchClipboardOwner(() => {
            saved.touched = true;
            saved.changes++;
        });
        return saved;
    }

    // The clipboard in every MIME type it offers.
    async _saveClipboard() {
        const contents = new Map();
        const offered = this._selection.get_mimetypes(Meta.SelectionType.SELECTION_CLIPBOARD);
        for (const type of offered) {
            const bytes = await this._readType(St.ClipboardType.CLIPBOARD, type);
            if (bytes === undefined) {
                throw new FixStop(Outcome.Failed, 'the program that owns the clipboard did not ' +
                    'hand its contents over in time; nothing was changed');
            }
            if (bytes !== null)
                contents.set(type, bytes);
        }
        return contents;
    }

    // One MIME type's bytes: null where the owner refused it, undefined
    // where it did not answer in time. Read through the selection itself:
    // St.Clipboard.get_content() hands its bytes to GJS 1.74 already freed.
    _readType(type, mimetype) {
        const stream = Gio.MemoryOutputStream.new_resizable();
        const cancellable = new Gio.Cancellable();
        const read = new Promise(resolve => {
            this._selection.transfer_async(selectionTypeOf(type), mimetype, -1, stream,
                cancellable, (selection, result) => {
                    try {
                        selection.transfer_finish(result);
                        stream.close(null);
                        resolve(stream.steal_as_bytes());
                    } catch (_) {
                        resolve(null);
                    }
                });
        });
        return this._within(read, TIMES.perType, undefined).then(bytes => {
            if (bytes === undefined)
                cancellable.cancel();
            return bytes;
        });
    }

    async _readText(type) {
        const offered = this._selection.get_mimetypes(selectionTypeOf(type));
        const mimetype = TEXT_TYPES.find(t => offered.includes(t));
        if (!mimetype)
            return null;
        const bytes = await this._readType(type, mimetype);
        return bytes ? bytesText(bytes) : null;
    }

    // Makes the shell the clipboard's owner, with one MIME type: the shell's
    // own clipboards hold one each. Returns the source, to know later
    // whether it still owns the clipboard.
    _hold(type, mimetype, bytes) {
        const source = Meta.SelectionSourceMemory.new(mimetype, bytes);
        this._selection.set_owner(selectionTypeOf(type), source);
        return source;
    }

    // Puts the clipboard that was there before back, where it changed:
    // through the keeper, in every MIME type. Without one, the shell holds
    // it, in one MIME type (a selection source of our own would hold them
    // all, but GJS implements no virtual method that takes a callback):
    // the text, in UTF-8, where there was text, else the first type
    // offered. Where someone else has taken the clipboard since our own
    // `current` source went up, it is the user's new clipboard, unless it
    // holds our `conversion`: a history tool's copy of it, re-set as its own.
    async _putBack(saved, current = null, conversion = null) {
        if (saved.back)
            return;
        saved.back = true;
        if (saved.keeper) {
            const keeper = saved.keeper;
            saved.keeper = null;
            if (!saved.touched) {
                // A late copy may still come: the keeper waits, to put the
                // clipboard back should it come.
                if (saved.lateCopy) {
                    saved.idle = keeper;
                } else {
                    this._leaveKeeper(keeper);
                }
                return;
            }
            try {
                await keeper.restore();
                // Kept, to put it back again over a re-set copy.
                saved.idle = keeper;
                // The keeper's X11 clipboard of nothing is a clipboard all the same.
                if (this._textOf(saved.types) === null && this._dataTypes(saved.types).length === 0)
                    this._emptyClipboard();
                return;
            } catch (error) {
                this._keepers.delete(keeper);
                log(`Сорвикен: ${error.message}; the shell puts the clipboard back itself`);
            }
        } else if (!saved.touched) {
            return;
        }
        if (current && !current.is_active() &&
            (conversion === null || await this._readText(St.ClipboardType.CLIPBOARD) !== conversion))
            return;
        this._restoreInShell(saved.types);
    }

    _dataTypes(types) {
        return [...types.keys()].filter(type => !PROTOCOL_TYPES.includes(type));
    }

    // The shell holds a clipboard set aside, in one type; one that had
    // nothing is left with nothing.
    _restoreInShell(types) {
        const data = this._dataTypes(types);
        if (data.length === 0) {
            this._emptyClipboard();
            return;
        }
        const mimetype = TEXT_TYPES.find(type => types.has(type)) ?? data[0];
        const kept = TEXT_TYPES.includes(mimetype) ? TEXT_TYPES[0] : mimetype;
        this._hold(St.ClipboardType.CLIPBOARD, kept, types.get(mimetype));
    }

    // An empty clipboard: the shell keeps a copy of each new clipboard's
    // text or image and offers it again once the clipboard has no owner, so
    // a source of a type that it keeps no copy of goes up first, and then
    // away.
    _emptyClipboard() {
        const source = this._hold(St.ClipboardType.CLIPBOARD, NOTHING_TYPE, new GLib.Bytes(new Uint8Array(0)));
        this._selection.unset_owner(Meta.SelectionType.SELECTION_CLIPBOARD, source);
    }

    // Sends the copy key and waits until the program takes the clipboard:
    // true when it did within the time, false when it copied nothing.
    async _copy(wait) {
        const next = this._nextClipboardOwner();
        try {
            const sent = GLib.get_monotonic_time();
            this._keys(['Control_L'], 'c');
            const copied = await this._within(next.taken, wait, false);
            if (copied)
                this._copyLatency = (GLib.get_monotonic_time() - sent) / 1000;
            return copied;
        } finally {
            next.stop();
        }
    }

    // Stops the fix where another window than the one copied from has the
    // focus now: it would get the keys and the paste.
    _checkFocus(program) {
        if (global.display.get_focus_window() !== this._copiedFrom) {
            throw new FixStop(Outcome.Failed, `the keyboard focus moved from ${program} to ` +
                'another window before the paste, which would have gone there: nothing was ' +
                'pasted, and the clipboard is as it was');
        }
    }

    // Presses `key` `times` times while `modifiers` are held, through the
    // shell's own virtual keyboard.
    _keys(modifiers, key, times = 1) {
        // Turned off meanwhile: no key goes out any more.
        if (!this._keyboard)
            throw new FixStop(Outcome.Failed, 'the extension was turned off during the fix');
        // The shell finds a key for a keysym in the active layout only: on
        // the Russian one it has none for C or V. There the keys go by
        // their places on the US keyboard, which programs take for their
        // Latin shortcuts whatever the layout.
        let source = null;
        try {
            source = this._inputSources?.()?.currentSource ?? null;
        } catch (error) {
            logError(error, 'Сорвикен: the input source could not be read');
        }
        const byCode = source !== null && !Layouts.typesLatin(source);
        const send = (name, state) => byCode
            ? this._keyboard.notify_key(GLib.get_monotonic_time(), KEY_CODES[name], state)
            : this._keyboard.notify_keyval(GLib.get_monotonic_time(), Clutter[`KEY_${name}`], state);
        for (const modifier of modifiers)
            send(modifier, Clutter.KeyState.PRESSED);
        for (let i = 0; i < times; i++) {
            send(key, Clutter.KeyState.PRESSED);
            send(key, Clutter.KeyState.RELEASED);
        }
        for (const modifier of [...modifiers].reverse())
            send(modifier, Clutter.KeyState.RELEASED);
    }

    // The keys of the shortcut that started the fix would otherwise join
    // the copy key: Ctrl+Shift+C is no copy.
    async _waitUntilModifiersReleased() {
        const deadline = GLib.get_monotonic_time() + TIMES.keysHeld * 1000;
        for (;;) {
            const [, , modifiers] = global.get_pointer();
            if ((modifiers & HELD_MODIFIERS) === 0)
                return;
            if (GLib.get_monotonic_time() >= deadline)
                throw new FixStop(Outcome.Failed, 'a modifier key is still held down; nothing was changed');
            await this._delay(20);
        }
    }

    // Whether the focused text field says it holds a password: programs
    // tell the shell through the text input protocol, and the shell's
    // input method keeps what it was told as IBus's purpose.
    _inPasswordField() {
        const purpose = this._inputMethod?._purpose;
        return purpose === IBUS_PURPOSE_PASSWORD || purpose === IBUS_PURPOSE_PIN;
    }

    // The names a program goes by: its app id, its window classes.
    _programNames(window) {
        const app = Shell.WindowTracker.get_default().get_window_app(window);
        const id = app?.get_id()?.replace(/\.desktop$/, '');
        return [window.get_gtk_application_id(), window.get_sandboxed_app_id(),
            window.get_wm_class(), window.get_wm_class_instance(), id]
            .filter(name => name);
    }

    _userTerminals() {
        return Rules.readUserList(this._readUserFile('terminals'));
    }

    // A file of the program's configuration folder, as the program reads
    // its own: a regular file of at most 1 MB (a pipe would hang the
    // shell), else nothing.
    _readUserFile(name) {
        const file = Gio.File.new_for_path(
            GLib.build_filenamev([GLib.get_user_config_dir(), 'org.sorviken.sorviken', name]));
        try {
            const info = file.query_info('standard::type,standard::size', Gio.FileQueryInfoFlags.NONE, null);
            if (info.get_file_type() !== Gio.FileType.REGULAR || info.get_size() > 1024 * 1024)
                return '';
            const [, contents] = file.load_contents(null);
            return decoder.decode(contents);
        } catch (_) {
            return '';
        }
    }
}
