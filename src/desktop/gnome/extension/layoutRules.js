// Which of the shell's input sources a fix leaves active: the one the text
// was meant for, as the program's own fix decides (src/desktop/
// LayoutChoice.h), by the same rules: after a fix into Cyrillic the Russian
// source, after one into Latin the US (or other Latin) one, by the last
// word changed; nothing where the user lacks either. Only xkb sources
// count: an input method is never switched to or from.

// A source as the shell lists it: {type: 'xkb', id: 'ru+phonetic', ...}.

const LATIN_CODES = [
    'gb', 'au', 'ca', 'ie', 'nz', 'za', 'de', 'at', 'ch', 'fr', 'be', 'es',
    'latam', 'pt', 'br', 'it', 'nl', 'pl', 'cz', 'sk', 'hu', 'ro', 'hr', 'si',
    'se', 'no', 'dk', 'fi', 'is', 'ee', 'lv', 'lt', 'tr', 'epo', 'al', 'vn',
];

export const Script = {Cyrillic: 'cyrillic', Latin: 'latin'};

function scriptOfLetter(c) {
    const code = c.codePointAt(0);
    if (/[A-Za-z]/.test(c) || (code >= 0xC0 && code <= 0x24F && code !== 0xD7 && code !== 0xF7))
        return Script.Latin;
    if (code >= 0x400 && code <= 0x4FF)
        return Script.Cyrillic;
    return null;
}

function scriptOfLastLetter(word) {
    let last = null;
    for (const c of word)
        last = scriptOfLetter(c) ?? last;
    return last;
}

const words = text => text.split(/[ \t\n\r\v\f]+/).filter(word => word !== '');

// The script of the last word that changed from `original` to `converted`.
export function scriptOfLastChangedWord(original, converted) {
    const before = words(original);
    const after = words(converted);
    if (before.length !== after.length)
        return original === converted ? null : scriptOfLastLetter(converted);
    for (let i = after.length - 1; i >= 0; i--) {
        if (before[i] === after[i])
            continue;
        const script = scriptOfLastLetter(after[i]);
        if (script)
            return script;
    }
    return null;
}

// "ru+phonetic" (GNOME) or "ru(phonetic)" (XKB) → ['ru', 'phonetic'].
function splitCode(id) {
    const match = /^([^(+]*)(?:[(+]([^)]*)\)?)?$/.exec(id);
    return match ? [match[1], match[2] ?? ''] : [id, ''];
}

function rank(script, source) {
    if (source.type !== 'xkb')
        return null;
    const [base, variant] = splitCode(source.id);
    if (script === Script.Cyrillic) {
        if (base !== 'ru')
            return null;
        return variant === '' ? 0 : variant === 'winkeys' ? 1 : 2;
    }
    if (base === 'us')
        return variant === '' ? 0 : 1;
    return LATIN_CODES.includes(base) ? 2 : null;
}

// Whether the source has the Latin letters where the US layout has them
// (the keys of Ctrl+C and Ctrl+V among them).
export function typesLatin(source) {
    return rank(Script.Latin, source) !== null;
}

// The index, in `sources`, of the source that types `script`; null where
// there is none. The first of equals, a plain layout before its variants.
export function sourceTyping(script, sources) {
    let best = null;
    let bestRank = Infinity;
    sources.forEach((source, index) => {
        const r = rank(script, source);
        if (r !== null && r < bestRank) {
            best = index;
            bestRank = r;
        }
    });
    return best;
}

// The source to activate after the fix of `original` into `converted`,
// with `active` the one active now; null: none.
export function sourceAfterFix(sources, active, original, converted) {
    const script = scriptOfLastChangedWord(original, converted);
    if (!script)
        return null;
    const russian = sourceTyping(Script.Cyrillic, sources);
    const latin = sourceTyping(Script.Latin, sources);
    if (russian === null || latin === null)
        return null;
    const wanted = script === Script.Cyrillic ? russian : latin;
    return wanted === active ? null : wanted;
}

// A source as a fix remembers it: its place in the list and its id.
export function rememberedSource(sources, active) {
    const source = sources[active];
    return source ? {index: active, id: `${source.type}:${source.id}`} : null;
}

// The source a second press puts back: the one remembered, where the list
// still has it in that place.
export function sourceToRestore(sources, before) {
    const source = before ? sources[before.index] : null;
    return source && `${source.type}:${source.id}` === before.id ? before.index : null;
}

// What the second press, or a new fix, leaves active: `previous` is the
// fix this one may undo ({original, converted, place, sourceBefore}),
// `done` this one ({original, converted, place}).
export function sourceForFix(sources, active, previous, done) {
    if (done.original === done.converted)
        return null;
    const undoes = previous && previous.place === done.place &&
        previous.converted === done.original && previous.original === done.converted;
    const restored = undoes ? sourceToRestore(sources, previous.sourceBefore) : null;
    const wanted = restored ?? sourceAfterFix(sources, active, done.original, done.converted);
    return wanted === active ? null : wanted;
}
