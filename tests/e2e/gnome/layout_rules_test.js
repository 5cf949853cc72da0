// The GNOME Shell extension's choice of input source after a fix, run by
// gjs without a shell (gjs -m layout_rules_test.js EXTENSION_DIR): the
// cases of the program's own choice (tests/desktop/LayoutChoiceTest.cpp),
// with the shell's sources, which name variants with a plus.

import System from 'system';

const [extensionDir] = ARGV;
const Layouts = await import(`file://${extensionDir}/layoutRules.js`);
const {Script} = Layouts;

let failures = 0;
function same(actual, expected, what) {
    if (JSON.stringify(actual) !== JSON.stringify(expected)) {
        failures++;
        printerr(`FAIL: ${what}: ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
    }
}

const xkb = id => ({type: 'xkb', id});
const us = xkb('us'), ru = xkb('ru');

// original, converted, the script of the last word changed
for (const [original, converted, expected] of [
    ['ghbdtn vbh', 'привет мир', Script.Cyrillic],
    ['руддщ цщкдв', 'hello world', Script.Latin],
    ['ghbdtn руддщ', 'привет hello', Script.Latin],
    ['руддщ ghbdtn', 'hello привет', Script.Cyrillic],
    ['ghbdtn Linux', 'привет Linux', Script.Cyrillic],
    ['ghbdtn,', 'приветб', Script.Cyrillic],
    ['Ghbdtn/', 'Привет.', Script.Cyrillic],
    ['ghbdtn\n\tvbh\n', 'привет\n\tмир\n', Script.Cyrillic],
    ['привет мир', 'привет мир', null],
    ['', '', null],
    ['1/2', '1.2', null],
])
    same(Layouts.scriptOfLastChangedWord(original, converted), expected, `the script of ${original} → ${converted}`);

// sources, the Russian one, the Latin one
for (const [sources, russian, latin] of [
    [[us, ru], 1, 0],
    [[ru, us], 0, 1],
    [[xkb('ru+phonetic'), us, ru], 2, 1],
    [[xkb('us+intl'), xkb('ru+phonetic'), us], 1, 2],
    [[xkb('de'), ru], 1, 0],
    [[xkb('de'), us, ru], 2, 1],
    [[xkb('ua'), xkb('gr')], null, null],
    [[us], null, 0],
    [[], null, null],
    // An input method is no layout, whatever it is called.
    [[{type: 'ibus', id: 'ru'}, us], null, 1],
    [[ru, us, ru, us], 0, 1],
]) {
    const ids = sources.map(source => source.id).join(',');
    same(Layouts.sourceTyping(Script.Cyrillic, sources), russian, `the Russian source of ${ids}`);
    same(Layouts.sourceTyping(Script.Latin, sources), latin, `the Latin source of ${ids}`);
}

// sources, active, original, converted, the source to activate
for (const [sources, active, original, converted, expected] of [
    [[us, ru], 0, 'ghbdtn', 'привет', 1],
    [[ru, us], 1, 'ghbdtn', 'привет', 0],
    [[us, ru], 1, 'руддщ', 'hello', 0],
    [[us, ru], 1, 'ghbdtn', 'привет', null],
    [[us, ru], 0, 'привет', 'привет', null],
    [[xkb('de'), us, ru], 0, 'руддщ', 'hello', 1],
    [[us], 0, 'ghbdtn', 'привет', null],
    [[ru], 0, 'руддщ', 'hello', null],
])
    same(Layouts.sourceAfterFix(sources, active, original, converted), expected,
        `after ${original} → ${converted} with ${sources.map(source => source.id)} at ${active}`);

// A fix, and the second press that gives it back with the source of before.
const sources = [ru, us];
const fix = {original: 'ghbdtn', converted: 'привет', place: 'w'};
fix.sourceBefore = Layouts.rememberedSource(sources, 1);
same(Layouts.sourceForFix(sources, 1, null, fix), 0, 'a fix into Cyrillic');
const undo = {original: 'привет', converted: 'ghbdtn', place: 'w'};
same(Layouts.sourceForFix(sources, 0, fix, undo), 1, 'its second press');
same(Layouts.sourceForFix([xkb('de'), ru, us], 1, {...fix, sourceBefore: {index: 0, id: 'xkb:de'}}, undo),
    0, 'a second press puts back the source of before, whatever it is');
same(Layouts.sourceForFix([us, ru], 0, fix, undo), null,
    'the sources changed since: the text decides, and US is active already');
same(Layouts.sourceForFix(sources, 0, fix, {...undo, place: 'another window'}), 1,
    'the same text in another window is a new fix');

if (failures > 0) {
    printerr(`${failures} checks failed`);
    System.exit(1);
}
print('all checks passed');
