// The GNOME Shell extension's decisions, run by gjs without a shell
// (gjs -m fix_rules_test.js EXTENSION_DIR): what counts as a selection,
// the core's answer for the words before the caret, the keys an editor
// counts, terminals, and the last fix remembered for a moment.

import System from 'system';

const [extensionDir] = ARGV;
const Rules = await import(`file://${extensionDir}/fixRules.js`);
const Keeper = await import(`file://${extensionDir}/clipboardKeeper.js`);

let failures = 0;
function check(condition, what) {
    if (!condition) {
        failures++;
        printerr(`FAIL: ${what}`);
    }
}
function same(actual, expected, what) {
    check(JSON.stringify(actual) === JSON.stringify(expected),
        `${what}: ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
}

// copied, primary before, copies line, counts as the selection
const selections = [
    ['ghbdtn', 'ghbdtn', false, true],
    ['ghbdtn', null, false, true],            // no primary selection: by its shape
    ['ghbdtn vbh\n', null, false, false],     // a whole line, with its line break
    ['ghbdtn vbh\n', 'ghbdtn vbh\n', false, true], // a selected line matches primary
    ['ghbdtn', null, true, false],            // an editor that copies its line
    ['ghbdtn', 'ghbdtn', true, true],
    ['', '', false, false],
    [null, null, false, false],
    ['a\r', null, false, false],
];
for (const [copied, primary, copiesLine, expected] of selections)
    same(Rules.copyIsSelection(copied, primary, copiesLine), expected, `copyIsSelection(${JSON.stringify(copied)}, ${JSON.stringify(primary)}, ${copiesLine})`);

check(Rules.isLineBeforeCaret('ghbdtn vbh'), 'a line before the caret');
check(!Rules.isLineBeforeCaret('ghbdtn vbh\n'), 'a whole line is no line before the caret');

same(Rules.characterCount('привет 🙂'), 8, 'characters, not UTF-16 units');
check(Rules.countsOneKeyPerCharacter('привет world'), 'plain letters take one key each');
check(!Rules.countsOneKeyPerCharacter('e\u0301'), 'a combining mark joins its letter');
check(!Rules.countsOneKeyPerCharacter('👍\u{1F3FD}'), 'a skin tone joins its emoji');
check(!Rules.countsOneKeyPerCharacter('\u{1F1F7}\u{1F1FA} '), "a flag's halves join");
check(!Rules.countsOneKeyPerCharacter('\u0928\u092E\u0938\u094D\u0924\u0947 '),
    'Devanagari vowel signs and viramas join');
check(!Rules.countsOneKeyPerCharacter('\u2764\uFE0F'), 'a variation selector joins');
check(Rules.countsOneKeyPerCharacter('№1, ёЁ!'), 'other punctuation and letters take one key each');

same(Rules.readBeforeCaretAnswer('7 6\nпривет', 'I said ghbdtn'),
    {before: 7, original: 'ghbdtn', replacement: 'привет'}, 'the core\'s answer');
same(Rules.readBeforeCaretAnswer('2 6\nпривет', '🙂 ghbdtn'),
    {before: 2, original: 'ghbdtn', replacement: 'привет'}, 'an answer in characters');
same(Rules.readBeforeCaretAnswer('0 5\nприв\nет', 'ghbdt'),
    {before: 0, original: 'ghbdt', replacement: 'прив\nет'}, 'a replacement keeps its line breaks');
same(Rules.readBeforeCaretAnswer('3 6\nпривет', 'I said ghbdtn'), null, 'an answer that does not fit the line');
same(Rules.readBeforeCaretAnswer('7 0\n', 'I said '), null, 'an empty run');
same(Rules.readBeforeCaretAnswer('', 'ghbdtn'), null, 'no answer');

same(Rules.converterArguments('auto'), ['--auto'], 'the automatic direction');
same(Rules.converterArguments('rus-eng'), ['--rus-eng'], 'a direction');
let refused = false;
try {
    Rules.converterArguments('--help');
} catch (_) {
    refused = true;
}
check(refused, 'an unknown direction is refused, never handed to the core');

check(Rules.isTerminal(['org.gnome.Console', 'kgx']), 'GNOME Console is a terminal');
check(Rules.isTerminal(['Gnome-terminal-server']), 'terminals ignore case');
check(!Rules.isTerminal(['org.gnome.TextEditor']), 'an editor is no terminal');
check(Rules.isTerminal(['MyTerm'], Rules.readUserList('# mine\nmyterm  # the one I use\n\n')), 'the user\'s own terminals');
same(Rules.terminalPasteKey(['XTerm']), 'Shift+Insert', 'xterm pastes with Shift+Insert');
same(Rules.terminalPasteKey(['org.gnome.Console']), 'Ctrl+Shift+V', 'other terminals');
check(Rules.copiesLineWithoutSelection(['org.kde.kwrite']), 'KWrite copies its line');
check(!Rules.copiesLineWithoutSelection(['org.gnome.TextEditor']), 'gnome-text-editor copies no line');
// The lists the program is built with: terminals that one of its platforms
// alone knew once, and the programs whose keys are not Ctrl+C and Ctrl+V.
for (const terminal of ['urxvt', 'St', 'cool-retro-term', 'org.codeberg.dnkl.foot', 'gnome-terminal-server'])
    check(Rules.isTerminal([terminal]), `${terminal} is a terminal`);
same(Rules.ownKeysOf(['emacs', 'Emacs']), 'Alt+W and Shift+Insert', 'Emacs has keys of its own');
same(Rules.ownKeysOf(['org.kde.kwrite']), null, 'KWrite copies with Ctrl+C');
same(Rules.ownKeysOf(['org.gnome.TextEditor']), null, 'an unlisted program copies with Ctrl+C');
// The programs where the key does nothing, as the program's settings file
// holds them (Qt's INI form).
const excludedCases = [
    ['[General]\nexcluded-programs=xterm, Steam\n', ['xterm', 'Steam']],
    ['[General]\nexcluded-programs=org.gnome.TextEditor\n', ['org.gnome.TextEditor']],
    ['[General]\nexcluded-programs="a, b", c\n', ['a, b', 'c']],
    ['[General]\nexcluded-programs=@Invalid()\n', []],
    ['[Other]\nexcluded-programs=xterm\n', []],
    ['[General]\nhotkey=Pause\n', []],
    ['', []],
];
for (const [text, expected] of excludedCases)
    same(Rules.readExcludedPrograms(text), expected, `readExcludedPrograms(${JSON.stringify(text)})`);
check(Rules.isExcluded(['org.gnome.TextEditor', 'gnome-text-editor'], ['GNOME-text-editor']), 'an excluded program, ignoring case');
check(!Rules.isExcluded(['org.gnome.TextEditor'], ['xterm']), 'a program not on the list');

let now = 0;
const memory = new Rules.FixMemory(() => now);
const here = {window: 1}, elsewhere = {window: 2};
same(memory.originalOf('привет', here), null, 'nothing remembered at first');
memory.remember('ghbdtn', 'привет', here);
check(memory.holdsFix(here), 'a fix is remembered');
check(!memory.holdsFix(elsewhere), 'only in its own window');
same(memory.originalOf('привет', here), 'ghbdtn', 'a second press gives the original back');
same(memory.originalOf('привет', elsewhere), null, 'in another window it is a new fix');
same(memory.originalOf('привет мир', here), null, 'other text is no undo');
same(memory.atLineEnd('I said привет', here),
    {before: 7, original: 'привет', replacement: 'ghbdtn'}, 'the last fix before the caret');
same(memory.atLineEnd('I said привет', elsewhere), null, 'not in another window');
same(memory.atLineEnd('привет I said', here), null, 'the last fix not at the caret');
memory.remember('lf', 'да', here);
same(memory.atLineEnd('да когда', here), null, 'the end of a longer word is no fix of ours');
same(memory.atLineEnd('ну да', here), {before: 3, original: 'да', replacement: 'lf'},
    'a word of its own is');
memory.remember('ghbdtn', 'привет', here, 'Она сказала ');
same(memory.atLineEnd('Она сказала привет', here),
    {before: 12, original: 'привет', replacement: 'ghbdtn'}, 'on the line it left');
same(memory.atLineEnd('Он сказал привет', here), null, 'not on another line that ends the same');
now = Rules.REMEMBERED_FOR_MS + 1;
same(memory.originalOf('привет', here), null, 'the fix is forgotten after a while');
check(!memory.holdsFix(here), 'and no longer held');

for (const key of ['<Control>c', '<Primary>v', '<Ctrl><Shift>C', '<Shift><Control>v',
    '<Shift>Insert', ' <shift>Home ', 'Right'])
    check(Rules.isKeyTheFixSends(key), `${key} is a key the fix sends`);
for (const key of ['Pause', '<Control><Shift>k', '<Alt>c', '<Shift>c', 'c', '<Super>v'])
    check(!Rules.isKeyTheFixSends(key), `${key} is no key the fix sends`);

// The keeper's names of the clipboard's types, each byte but a few as %XX.
same(Keeper.percentDecoded('text/plain;charset=utf-8'), 'text/plain;charset=utf-8', 'a plain name');
same(Keeper.percentDecoded('a%20b%22c%22%3D%25'), 'a b"c"=%', 'spaces, quotes and percent');
same(Keeper.percentDecoded('%D0%B1%D1%83%D1%84%D0%B5%D1%80'), 'буфер', 'UTF-8 bytes');
same(Keeper.percentDecoded('50%'), '50%', 'a percent sign without two digits');

if (failures > 0) {
    printerr(`${failures} checks failed`);
    System.exit(1);
}
print('all checks passed');
