// Plain text set in lines: the same lines as the tool's `--width` on the
// test texts, and the options, offsets and errors.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { load } from '../index.mjs';
import { wrap, wrapText } from '../wrap.mjs';
import { noTool, root, runTool } from './support.mjs';

const texts = ['sample.txt', 'multilingual.txt'].map((name) => `${root}tests/data/${name}`);

test('the lines of hyphenate --width', { skip: noTool }, async () => {
    const en = await load('en-us');
    const de = await load('de');
    const cases = [
        [72, [], {}],
        [40, ['-l', 'en-us'], { hyphenator: en }],
        [24, ['--justify', '-l', 'en-us'], { hyphenator: en, justify: true }],
        [16, ['-l', 'de', '--tolerance', '500', '--rightskip', '2.5'], { hyphenator: de, tolerance: 500, rightSkip: 2.5 }],
        [12, ['-l', 'en-us', '--hyphen-penalty', '200', '--looseness', '1'], { hyphenator: en, hyphenPenalty: 200, looseness: 1 }],
    ];
    for (const file of texts) {
        const text = readFileSync(file, 'utf8');
        for (const [width, args, options] of cases) {
            const expected = runTool(['--width', String(width), ...args, '-i', file]);
            const got = wrap(text, width, options).map((line) => `${line}\n`).join('');
            assert.equal(got, expected, `${file} ${width} ${args.join(' ')}`);
        }
    }
});

test('paragraphs, offsets, options and errors', async () => {
    const en = await load('en-us');
    // Breaks count code units: the emoji takes two.
    const text = '\u{1F600} hyphenation of typesetting\n\nsystems';
    const r = wrapText(text, 12, { hyphenator: en });
    assert.deepEqual(r.lines, ['\u{1F600} hyphen-', 'ation of', 'typesetting', '', 'systems']);
    assert.deepEqual(r.breaks, [9, 17, 29, 30, 38]);
    assert.deepEqual(wrap(text, 12, { hyphenator: en, hyphenate: false }).slice(0, 2), ['\u{1F600}', 'hyphenation']);
    assert.deepEqual(wrap('one two three', 8, { justify: true }), ['one  two', 'three']);
    // Asked to, a word wider than every line is cut (as the C++ tests have it).
    assert.deepEqual(wrap('a ' + 'x'.repeat(25), 10, { breakLongWords: true }),
        ['a xxxxxxxx', 'x'.repeat(10), 'xxxxxxx']);
    assert.deepEqual(wrap('', 10), []);
    assert.throws(() => wrap('text', 0), RangeError);
    assert.throws(() => wrap('text', 10, { hyphenator: {} }), TypeError);
    assert.throws(() => wrap('text', 10, { space: -1 }), TypeError);
    assert.throws(() => wrap('text', 10, { tolerance: 0.5 }), TypeError);
});
