// What the fix decides without touching the shell: whether a copy was the
// user's selection, what the core's answer for the words before the caret
// means, which keys an editor counts, which programs are terminals, and
// the last fix, remembered for a moment. The same rules as the program's
// own fix (src/desktop/CopiedSelection.h, FixConversion.h); the core stays
// the one that converts.

import {BUILT_IN_PROGRAM_KEYS_LIST, BUILT_IN_TERMINAL_LIST} from './builtInRules.js';

// The directions the extension knows, as the core's options name them.
export const DIRECTIONS = ['auto', 'full', 'eng-rus', 'rus-eng'];

// How long the last fix is remembered, for a second press to undo it.
export const REMEMBERED_FOR_MS = 2 * 60 * 1000;

// The longest line before the caret whose words are selected key by key.
export const LONGEST_LINE_TO_STEP_OVER = 2000;

function endsWithLineBreak(text) {
    return text.endsWith('\n') || text.endsWith('\r');
}

// Whether the copy key's text was the selection. A new clipboard is no
// proof: some editors copy their current line when nothing is selected.
// It counts when it is what the primary selection held before the copy
// (programs set that for a real selection only); otherwise only where the
// program is not known to copy with nothing selected and the copy does not
// end with a line break, the shape of a whole line copied.
export function copyIsSelection(copied, primaryBefore, copiesWithoutSelection) {
    if (copied === null || copied === undefined || copied === '')
        return false;
    if (copied === primaryBefore)
        return true;
    return !copiesWithoutSelection && !endsWithLineBreak(copied);
}

// Whether a copy after Shift+Home is the line up to the caret: a copy with
// a line break in it is the whole line that an editor copies where the
// caret was at the line's start already and Shift+Home selected nothing.
export function isLineBeforeCaret(copied) {
    return !/[\n\r]/.test(copied);
}

// Characters as an editor's caret steps over Latin and Cyrillic text: code
// points, not UTF-16 units.
export function characterCount(text) {
    let count = 0;
    for (const _ of text)
        count++;
    return count;
}

// Characters that join the one before them, so that one arrow key passes
// both, or that programs step over unlike: marks of every script
// (combining accents, variation selectors, Indic vowel signs and viramas),
// a flag's two halves, joiners, skin tones, tags (as CaretSteps.h).
const JOINING = /[\p{M}\p{Regional_Indicator}\u200C\u200D\u{1F3FB}-\u{1F3FF}\u{E0000}-\u{E007F}]/u;

export function countsOneKeyPerCharacter(text) {
    return !JOINING.test(text);
}

// The first `count` characters of the text.
export function leadingCharacters(text, count) {
    let taken = '';
    let index = 0;
    for (const character of text) {
        if (index++ >= count)
            break;
        taken += character;
    }
    return taken;
}

// The core's answer to `sorviken-convert --before-caret`: "<before> <run>"
// in characters, a line break, then the run's replacement. Null where the
// answer does not have that shape or does not fit the line.
export function readBeforeCaretAnswer(answer, line) {
    const match = /^(\d+) (\d+)\n/.exec(answer);
    if (!match)
        return null;
    const before = Number(match[1]);
    const run = Number(match[2]);
    if (run === 0 || before + run !== characterCount(line))
        return null;
    const kept = leadingCharacters(line, before);
    return {
        before,
        original: line.slice(kept.length),
        replacement: answer.slice(match[0].length),
    };
}

// The core's options for a direction of the settings or of a request.
export function converterArguments(direction) {
    if (!DIRECTIONS.includes(direction))
        throw new Error(`unknown direction "${direction}"`);
    return [`--${direction}`];
}

// Terminals get no copy key, which would interrupt the program running in
// them: their primary selection is converted and left on the clipboard.
// Known by their app id or window class, ignoring case, by the built-in
// list the program has too, and by the user's own list, one a line (#
// starts a comment).
export function readUserList(text) {
    return text.split('\n')
        .map(line => line.replace(/(^|\s)#.*$/, '').trim())
        .filter(line => line !== '');
}

// The programs where the key does nothing, from the program's own settings
// file (settings.conf) as Qt writes it: the key in its [General] section,
// the list's items parted by commas, quoted where one holds a comma. An
// item with a control character in it names no program.
export function readExcludedPrograms(text) {
    let general = false;
    for (const raw of text.split('\n')) {
        const line = raw.trim();
        if (line.startsWith('[')) {
            general = line === '[General]';
            continue;
        }
        if (!general || !line.startsWith('excluded-programs='))
            continue;
        const value = line.slice('excluded-programs='.length);
        if (value.startsWith('@'))
            return []; // @Invalid(): no list
        const items = [];
        let item = '';
        let quoted = false;
        for (let i = 0; i < value.length; i++) {
            const c = value[i];
            if (c === '"')
                quoted = !quoted;
            else if (c === '\\' && i + 1 < value.length)
                item += value[++i];
            else if (c === ',' && !quoted) {
                items.push(item.trim());
                item = '';
            } else {
                item += c;
            }
        }
        items.push(item.trim());
        return items.filter(name => name !== '' && !/[\u0000-\u001f\u007f]/.test(name));
    }
    return [];
}

// Whether a program of these names is on the list, ignoring case.
export function isExcluded(names, excluded) {
    const listed = new Set(excluded.map(name => name.toLowerCase()));
    return names.some(name => name && listed.has(name.toLowerCase()));
}

export function isTerminal(names, userTerminals = []) {
    const known = new Set([...readUserList(BUILT_IN_TERMINAL_LIST), ...userTerminals]
        .map(n => n.toLowerCase()));
    return names.some(name => name && known.has(name.toLowerCase()));
}

// The paste key that a terminal pastes the clipboard with.
export function terminalPasteKey(names) {
    const xtermLike = ['xterm', 'uxterm', 'xterm-256color'];
    return names.some(name => name && xtermLike.includes(name.toLowerCase()))
        ? 'Shift+Insert' : 'Ctrl+Shift+V';
}

// The built-in list of programs' keys, as the program reads it
// (ProgramKeys.h): a window class or app id, the copy key, the paste key,
// and words for what else the keys do.
const PROGRAM_KEYS = readUserList(BUILT_IN_PROGRAM_KEYS_LIST).map(line => {
    const [name, copy, paste, ...words] = line.split(/\s+/);
    return {name: name.toLowerCase(), copy, paste, words};
});
const keysOf = names => PROGRAM_KEYS.find(entry =>
    names.some(name => name && name.toLowerCase() === entry.name));

// Editors that copy their current line with nothing selected.
export function copiesLineWithoutSelection(names) {
    return keysOf(names)?.words.includes('copies-line') ?? false;
}

// The keys a program copies and pastes with, where they are other than
// Ctrl+C and Ctrl+V, which are the only ones the extension sends: such a
// program is left alone (Emacs, where Ctrl+C is a prefix key).
export function ownKeysOf(names) {
    const keys = keysOf(names);
    return keys && (keys.copy !== 'Ctrl+C' || keys.paste !== 'Ctrl+V' || keys.words.some(
        word => word !== 'copies-line')) ? `${keys.copy} and ${keys.paste}` : null;
}

// What the user is told where such an editor copied its line for the copy
// key, which moves its caret to the line's start: the fix has put it at the
// line's end.
export function lineCopiedMessage(program) {
    return `nothing is selected: ${program} copied its whole line instead, which moved its ` +
        "caret to the line's start; nothing was changed, the clipboard is as it was, and the " +
        "caret is at the line's end now: check where it is before typing on";
}

// The last fix, in memory only, for a short time: a second press over the
// text it produced gives back what was there before, only in the window
// where it was made (`place`, compared as it is), and before the caret only
// on the line it left there, where that is known (`lineBefore`), else at
// the start of a word (as FixConversion.h).
export class FixMemory {
    constructor(now = () => Date.now()) {
        this._now = now;
        this._fix = null;
    }

    remember(original, converted, place, lineBefore = null) {
        this._fix = {original, converted, place, lineBefore, at: this._now()};
    }

    forget() {
        this._fix = null;
    }

    // The last fix as remembered, wherever it was made; the layout switch
    // keeps the input source of before it there.
    get last() {
        return this._current(this._fix?.place);
    }

    _current(place) {
        if (this._fix && this._now() - this._fix.at > REMEMBERED_FOR_MS)
            this._fix = null;
        return this._fix && place !== undefined && place !== null && this._fix.place === place
            ? this._fix : null;
    }

    holdsFix(place) {
        return this._current(place) !== null;
    }

    // What the selection was before the last fix, where the selection is
    // exactly what that fix produced.
    originalOf(selected, place) {
        const fix = this._current(place);
        return fix && selected === fix.converted ? fix.original : null;
    }

    // With nothing selected: where the line before the caret ends with what
    // the last fix produced, as it left it, those characters and what they
    // were.
    atLineEnd(line, place) {
        const fix = this._current(place);
        if (!fix || fix.converted === '' || !line.endsWith(fix.converted))
            return null;
        const kept = line.slice(0, line.length - fix.converted.length);
        if (fix.lineBefore !== null ? kept !== fix.lineBefore : !/(^|[ \t])$/.test(kept))
            return null;
        return {before: characterCount(kept), original: fix.converted, replacement: fix.original};
    }
}

// The keys that the fix sends to the program itself (as Hotkey.h refuses
// them): bound as the hotkey, the fix's own copy key would start it again,
// one press chaining fix after fix.
const KEYS_THE_FIX_SENDS = [
    ['control', 'c'], ['control', 'v'], ['control+shift', 'c'], ['control+shift', 'v'],
    ['shift', 'insert'], ['shift', 'delete'], ['control', 'insert'], ['shift', 'home'],
    ['shift', 'right'], ['', 'right'],
];

// An accelerator as GSettings holds it, "<Control><Shift>c": its modifiers
// sorted and joined by "+", and its key, in lower case.
function acceleratorParts(accelerator) {
    const names = {primary: 'control', ctrl: 'control', control: 'control', shift: 'shift'};
    const modifiers = [];
    const key = accelerator.trim().replace(/<([^>]*)>/g, (_, name) => {
        modifiers.push(names[name.toLowerCase()] ?? name.toLowerCase());
        return '';
    }).trim().toLowerCase();
    return [[...new Set(modifiers)].sort().join('+'), key];
}

export function isKeyTheFixSends(accelerator) {
    const [modifiers, key] = acceleratorParts(accelerator);
    return KEYS_THE_FIX_SENDS.some(([m, k]) => m === modifiers && k === key);
}

