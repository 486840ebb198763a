// The package against the C++ library: the same pieces, the same running
// text, the same errors. The C++ tool (HYPHENATE, default build/dev/hyphenate)
// gives the expected output where it is built.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

import { Hyphenator, init, load } from '../index.mjs';

const root = fileURLToPath(new URL('../../', import.meta.url));
const tool = process.env.HYPHENATE ?? `${root}build/dev/hyphenate`;

test('words of several languages and scripts', async () => {
    const cases = [
        ['en-us', 'hyphenation', ['hy', 'phen', 'ation']],
        ['de', 'Silbentrennung', ['Sil', 'ben', 'tren', 'nung']],
        ['ru', 'перенос', ['пе', 'ре', 'нос']],
        ['el-monoton', 'συλλαβισμός', ['συλ', 'λα', 'βι', 'σμός']],
        ['hi', 'हिन्दी', ['हि', 'न्दी']],
    ];
    for (const [language, word, pieces] of cases) {
        const h = await load(language);
        assert.deepEqual(h.hyphenate(word), pieces, `${language} ${word}`);
        assert.equal(h.hyphenated(word, '-'), pieces.join('-'));
    }
    const en = await load('English');
    assert.deepEqual(en.positions('hyphenation'), [2, 6]);
    assert.deepEqual(en.hyphenate(''), ['']);
});

test('running text by the library\'s rules, in UTF-16', async () => {
    const en = await load('en-US');
    assert.equal(en.hyphenateText('Typesetting, see https://example.com/typesetting.', { separator: '-' }),
                 'Type-set-ting, see https://example.com/typesetting.');
    assert.equal(en.hyphenateText('TYPESETTING typesetting', { separator: '-', casePolicy: 'skip-all-caps' }),
                 'TYPESETTING type-set-ting');
    // A surrogate pair is one character, a lone surrogate no letter.
    assert.equal(en.hyphenateText('typesetting\uD800typesetting \u{1F600}typesetting', { separator: '-' }),
                 'type-set-ting\uD800type-set-ting \u{1F600}type-set-ting');
});

test('words and text after the engine\'s memory grew', async () => {
    // Words keep their results while a large text and then a long word make
    // the memory grow under the views the package keeps of it.
    const en = await load('en-us');
    const words = ['hyphenation', 'typesetting', 'Silbentrennung'];
    const before = words.map((w) => en.hyphenate(w));
    const text = 'typesetting '.repeat(1 << 20);
    assert.equal(en.hyphenateText(text, { separator: '-' }), 'type-set-ting '.repeat(1 << 20));
    assert.deepEqual(words.map((w) => en.hyphenate(w)), before);
    const long = 'hyphenation'.repeat(1 << 18);
    assert.equal(en.positions(long).length, en.hyphenate(long).length - 1);
    assert.deepEqual(words.map((w) => en.hyphenated(w, '-')), before.map((p) => p.join('-')));
});

test('rules of one\'s own, and errors', async () => {
    await init();
    const mine = new Hyphenator({
        characters: 'aA\nbB\n', patterns: '1b1\n', exceptions: 'ab-ab\n', leftMin: 1, rightMin: 1,
    });
    assert.deepEqual(mine.hyphenate('abab'), ['ab', 'ab']);
    assert.deepEqual(mine.hyphenate('aba'), ['a', 'b', 'a']);
    assert.throws(() => mine.hyphenateText('ab', { casePolicy: 'shout' }), /unknown case policy/);
    await assert.rejects(load('tlh'), /unknown language 'tlh'/);
});

test('the same output as the C++ tool', { skip: !existsSync(tool) && 'no tool built' }, async () => {
    const sample = readFileSync(`${root}tests/data/sample.txt`, 'utf8').trimEnd().split('\n');
    for (const line of sample) {
        const [language, text] = line.split('\t');
        const h = await load(language);
        const expected = spawnSync(tool, ['-l', language, '-s', '-'], { input: text + '\n' }).stdout.toString();
        assert.equal(h.hyphenateText(text + '\n', { separator: '-' }), expected, language);
    }
    const words = ['hyphenation', 'typesetting', 'well-known', 'documentation', 'associate'];
    const expected = spawnSync(tool, ['-l', 'en-us', '--words'], { input: words.join('\n') + '\n' })
        .stdout.toString();
    const en = await load('en-us');
    assert.equal(words.map((w) => en.hyphenateText(w, { separator: '-' })).join('\n') + '\n', expected);
});
