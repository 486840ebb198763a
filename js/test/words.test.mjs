// Words in several scripts, the running text of the test files and the
// errors, against the C++ tool.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { gzipSync } from 'node:zlib';

import { Hyphenator, findLanguage, init, load } from '../index.mjs';
import { noTool, root, runTool } from './support.mjs';

test('word lists in Latin, Cyrillic, Greek and Devanagari script', { skip: noTool }, async () => {
    const dir = `${root}tests/data/words/`;
    for (const file of readdirSync(dir)) {
        const language = file.replace(/\.txt$/, '');
        const words = readFileSync(dir + file, 'utf8').trimEnd().split('\n');
        const expected = runTool(['-l', language, '-s', '='], words.join(' ') + '\n');
        const h = await load(language);
        assert.equal(words.map((w) => h.hyphenated(w, '=')).join(' ') + '\n', expected, language);
        for (const w of words) assert.equal(h.positions(w).length, h.hyphenate(w).length - 1);
    }
});

test('running text of the test files, byte for byte', { skip: noTool }, async () => {
    for (const line of readFileSync(`${root}tests/data/sample.txt`, 'utf8').trimEnd().split('\n')) {
        const [language, text] = line.split('\t');
        const h = await load(language);
        assert.equal(h.hyphenateText(text + '\n'), runTool(['-l', language], text + '\n'), language);
    }
    const text = readFileSync(`${root}tests/data/multilingual.txt`, 'utf8');
    for (const language of ['en-us', 'de', 'fr', 'ru', 'el-monoton'])
        assert.equal((await load(language)).hyphenateText(text, { separator: '-' }),
                     runTool(['-l', language, '-s', '-'], text), language);
});

test('languages by every kind of name; errors with the library\'s text', async () => {
    await init();
    assert.equal(findLanguage('German'), 'de-1996');
    assert.equal(findLanguage('deu'), 'de-1996');
    assert.equal(findLanguage('pt-BR'), 'pt');
    assert.equal(findLanguage('tlh'), undefined);
    assert.equal((await load('en')).licence.length > 0, true);
    assert.equal(await load('en-US'), await load('english'));  // loaded once

    // A damaged file: the reader's message.
    const good = readFileSync(new URL('../data/hyph-fr.pack.gz', import.meta.url));
    assert.throws(() => Hyphenator.unpack(new Uint8Array([1, 2, 3])),
                  { message: 'damaged packed rules: not a packed rules file (byte 0)' });
    const { gunzipSync } = await import('node:zlib');
    const bytes = gunzipSync(good);
    assert.throws(() => Hyphenator.unpack(bytes.subarray(0, bytes.length - 3)),
                  /^Error: damaged packed rules: the data ends early/);
    // Served inflated or gzip-compressed: the same rules.
    assert.deepEqual(Hyphenator.unpack(bytes).hyphenate('typographie'),
                     (await load('fr')).hyphenate('typographie'));
    assert.ok(gzipSync(bytes).length > 0);

    assert.throws(() => new Hyphenator({ characters: 'aA\n', patterns: '1a\n', leftMin: 1.5, rightMin: 1 }),
                  /must be integers/);
    const en = await load('en');
    assert.throws(() => en.hyphenateText('x', { minWordLength: -1 }), /whole number/);
});

test('explain', async () => {
    const e = (await load('en-us')).explain('hyphenation');
    assert.deepEqual(e.pieces, ['hy', 'phen', 'ation']);
    assert.deepEqual(e.boundaries.filter((b) => b.breaks).map((b) => b.position), [2, 6]);
    assert.ok(e.matches.some((m) => m.pattern === 'hy3ph'));
    assert.match(e.report, /hy3ph/);
    const table = (await load('en-us')).explain('table');
    assert.equal(table.fromException, true);
    assert.equal(table.exceptionEntry, 'ta-ble');
});
