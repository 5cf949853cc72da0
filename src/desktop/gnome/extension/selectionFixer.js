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
};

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
};

const encoder = new TextEncoder();
const decoder = new TextDecoder();

function textBytes(text) {
    return new GLib.Bytes(encoder.encode(text));
}

function bytesText(bytes) {
    return bytes ? decoder.decode(bytes.toArray()) : null;
}

function delay(ms) {
    return new Promise(resolve => GLib.timeout_add(GLib.PRIORITY_DEFAULT, ms, () => {
        resolve();
        return GLib.SOURCE_REMOVE;
    }));
}

// Resolves with the promise's value, or with `fallback` after `ms`.
function within(promise, ms, fallback) {
    let timer = 0;
    const timeout = new Promise(resolve => {
        timer = GLib.timeout_add(GLib.PRIORITY_DEFAULT, ms, () => {
            timer = 0;
            resolve(fallback);
            return GLib.SOURCE_REMOVE;
        });
    });
    return Promise.race([promise, timeout]).finally(() => {
        if (timer)
            GLib.source_remove(timer);
    });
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
    // unless it is Shell.ActionMode.NORMAL; inputSources(): the shell's
    // input source manager, whose source a fix switches.
    constructor({settings, windowManager, notify, converter, clipboardKeeper, actionMode,
        inputSources}) {
        this._inputSources = inputSources;
        this._settings = settings;
        this._actionMode = actionMode;
        this._windowManager = windowManager;
        this._notify = notify;
        this._converterPath = converter;
        this._keeperPath = clipboardKeeper;
        this._memory = new Rules.FixMemory();
        this._running = null;
        this._copyLatency = 0;
    }

    enable() {
        // Later shells reach the backend through the stage's context.
        const backend = global.stage.get_context?.()?.get_backend() ??
            Clutter.get_default_backend();
        const seat = backend.get_default_seat();
        this._keyboard = seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
        // A new device's first keys can be lost while the shell sets it up:
        // a modifier alone goes first, which no program acts on.
        this._keys([], 'Shift_L');
        this._selection = global.display.get_selection();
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

    disable() {
        this._windowManager.removeKeybinding(HOTKEY_SETTING);
        Gio.bus_unown_name(this._nameId);
        this._dbus.unexport();
        this._dbus = null;
        this._memory.forget();
        this._keyboard = null;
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
            if (outcome === Outcome.Failed || outcome === Outcome.LeftOnClipboard)
                this._notify('Сорвикен', message);
        });
    }

    // One fix at a time: a second one waits for the first. `switchLayout`
    // false keeps the input source, whatever the settings say.
    async fix(direction, switchLayout = true) {
        const earlier = this._running;
        const mine = (async () => {
            if (earlier && await within(earlier.then(() => true), TIMES.otherFix, false) !== true)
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
        const names = this._programNames(window);
        const program = names[0] ? `the focused program (${names[0]})` : 'the focused program';
        // The window copied from: one that takes the focus meanwhile would
        // get the keys and the paste.
        this._copiedFrom = window;
        if (Rules.isTerminal(names, this._userTerminals()))
            return this._fixInTerminal(converter, direction, names);
        await this._waitUntilModifiersReleased();

        const saved = await this._setClipboardAside();
        try {
            return await this._copyAndPaste(converter, direction, saved, names, program);
        } catch (error) {
            // Whatever stopped the fix, the clipboard it set aside goes back.
            await this._putBack(saved);
            throw error;
        } finally {
            saved.stopWatching();
        }
    }

    async _copyAndPaste(converter, direction, saved, names, program) {
        const primaryBefore = await this._readText(St.ClipboardType.PRIMARY);
        const copiesLine = Rules.copiesLineWithoutSelection(names);
        // No ping tells when the program is done with the key: the wait
        // goes by time, longer where the primary selection shows something
        // to copy (CopyWait.h); a copy later than that is caught while the
        // words before the caret are selected.
        const copy = await this._copy(primaryBefore ? TIMES.copyWithSelection : TIMES.copy);
        if (!copy)
            return this._fixBeforeCaret(converter, direction, saved, program, copiesLine);
        const selected = await this._readText(St.ClipboardType.CLIPBOARD);
        if (selected === null)
            throw new FixStop(Outcome.Failed, 'the copied text could not be read; nothing was changed');
        if (!Rules.copyIsSelection(selected, primaryBefore, copiesLine)) {
            // A program that copies its line may have moved its caret doing
            // so: the words before it are no longer the ones meant.
            if (!copiesLine)
                return this._fixBeforeCaret(converter, direction, saved, program, copiesLine);
            throw new FixStop(Outcome.NothingSelected, 'nothing is selected');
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
        const putCaretBack = line => {
            const length = Rules.characterCount(line);
            if (Rules.countsOneKeyPerCharacter(line) && length <= Rules.LONGEST_LINE_TO_STEP_OVER)
                this._keys(['Shift_L'], 'Right', length);
            else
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
        if (!line) {
            if (copied)
                this._keys([], 'Right');
            throw nothingChanged('the caret has no words before it on its line');
        }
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
        return this._paste(saved, program, found.original, found.replacement,
            Rules.leadingCharacters(line, found.before));
    }

    // Serves the replacement, sends the paste key, waits until the program
    // has handled it, and puts the old clipboard back.
    async _paste(saved, program, original, replacement, lineBefore = null) {
        if (saved.keeper)
            return this._pasteThroughKeeper(saved, program, original, replacement, lineBefore);
        // The shell tells no one when a program fetches the clipboard: the
        // sign taken is the time the program took to answer the copy key, a
        // few times over and never less than a moment, after the paste key.
        const source = this._hold(St.ClipboardType.CLIPBOARD, TEXT_TYPES[0], textBytes(replacement));
        await this._waitUntilModifiersReleased();
        try {
            this._checkFocus(program);
        } catch (error) {
            await this._putBack(saved, source);
            throw error;
        }
        this._keys(['Control_L'], 'v');
        const settle = Math.min(Math.max(this._copyLatency * 3, TIMES.pasteSettle), TIMES.paste);
        await delay(settle);
        await this._putBack(saved, source);
        this._memory.remember(original, replacement, this._copiedFrom, lineBefore);
        return {outcome: Outcome.Replaced, message: ''};
    }

    // The keeper serves the replacement and says when the program has
    // fetched it. Before the paste key, the shell must show the keeper's
    // clipboard, read back as the replacement: the shell's own reads of a
    // new clipboard then came before, and only the program's paste is left
    // to come.
    async _pasteThroughKeeper(saved, program, original, replacement, lineBefore) {
        const shown = this._nextClipboardOwner();
        try {
            if (!await saved.keeper.serve(replacement))
                throw new FixStop(Outcome.Failed, 'the clipboard could not be taken; nothing was changed');
            if (!await within(shown.taken, TIMES.copy, false) ||
                await this._readText(St.ClipboardType.CLIPBOARD) !== replacement) {
                throw new FixStop(Outcome.Failed,
                    'the shell does not offer the conversion on the clipboard; nothing was changed');
            }
        } finally {
            shown.stop();
        }
        await saved.keeper.markPaste();
        await this._waitUntilModifiersReleased();
        this._checkFocus(program);
        this._keys(['Control_L'], 'v');
        const pasted = await saved.keeper.waitForPaste(() => this._notify('Сорвикен',
            `${program} has not taken the paste after ${TIMES.paste / 1000} s; the conversion ` +
            `stays on the clipboard for it up to ${TIMES.pasteGrace / 1000} s more, then the ` +
            'clipboard is put back'));
        // The keeper has put the clipboard back, pasted or not.
        saved.keeper = null;
        saved.back = true;
        if (!pasted)
            throw new FixStop(Outcome.Failed, `${program} took no paste; the clipboard is as it was before`);
        this._memory.remember(original, replacement, this._copiedFrom, lineBefore);
        return {outcome: Outcome.Replaced, message: ''};
    }

    // Calls `changed()` each time the clipboard changes hands, until the
    // function returned is called.
    _watchClipboardOwner(changed) {
        const id = this._selection.connect('owner-changed', (_, type) => {
            if (type === Meta.SelectionType.SELECTION_CLIPBOARD)
                changed();
        });
        return () => this._selection.disconnect(id);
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
        const cancellable = new Gio.Cancellable();
        const ran = new Promise((resolve, reject) => {
            process.communicate_async(textBytes(input), cancellable, (_, result) => {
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
        return within(ran, TIMES.converter, null).then(answer => {
            if (answer)
                return answer;
            cancellable.cancel();
            process.force_exit();
            throw new FixStop(Outcome.Failed,
                `sorviken-convert did not answer within ${TIMES.converter / 1000} s; nothing was changed`);
        });
    }

    // The clipboard set aside before anything changes: in every MIME type
    // it offers, by the shell (`types`), and by the keeper where it can keep
    // it; `touched` turns true once anyone takes the clipboard, since only
    // a clipboard that changed needs putting back.
    async _setClipboardAside() {
        const types = await this._saveClipboard();
        const keeper = await ClipboardKeeper.start(this._keeperPath, [...types.keys()]);
        // `changes`: how often the clipboard changed hands since.
        const saved = {types, keeper, touched: false, back: false, changes: 0};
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
        return within(read, TIMES.perType, undefined).then(bytes => {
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
    // through the keeper, in every MIME type. Without one, unless someone
    // else has taken the clipboard since our own `current` source went up,
    // the shell holds it, in one MIME type (a selection source of our own
    // would hold them all, but GJS implements no virtual method that takes
    // a callback): the text, in UTF-8, where there was text, else the first
    // type offered.
    async _putBack(saved, current = null) {
        if (saved.back)
            return;
        saved.back = true;
        if (saved.keeper) {
            const keeper = saved.keeper;
            saved.keeper = null;
            if (!saved.touched) {
                keeper.leave();
                return;
            }
            try {
                await keeper.restore();
                return;
            } catch (error) {
                log(`Сорвикен: ${error.message}; the shell puts the clipboard back itself`);
            }
        } else if (!saved.touched) {
            return;
        }
        if (current && !current.is_active())
            return;
        const types = saved.types;
        const mimetype = TEXT_TYPES.find(type => types.has(type)) ?? types.keys().next().value;
        if (mimetype === undefined) {
            if (current)
                this._selection.unset_owner(Meta.SelectionType.SELECTION_CLIPBOARD, current);
            return;
        }
        const kept = TEXT_TYPES.includes(mimetype) ? TEXT_TYPES[0] : mimetype;
        this._hold(St.ClipboardType.CLIPBOARD, kept, types.get(mimetype));
    }

    // Sends the copy key and waits until the program takes the clipboard:
    // true when it did within the time, false when it copied nothing.
    async _copy(wait) {
        const next = this._nextClipboardOwner();
        try {
            const sent = GLib.get_monotonic_time();
            this._keys(['Control_L'], 'c');
            const copied = await within(next.taken, wait, false);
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
            await delay(20);
        }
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
        const path = GLib.build_filenamev([GLib.get_user_config_dir(), 'org.sorviken.sorviken', 'terminals']);
        try {
            const [, contents] = GLib.file_get_contents(path);
            return Rules.readUserList(decoder.decode(contents));
        } catch (_) {
            return [];
        }
    }
}
