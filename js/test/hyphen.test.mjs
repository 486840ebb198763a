// The drop-in for the hyphen package: its functions, options and treatment
// of tags.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { Hyphenator, init } from '../index.mjs';
import createHyphenator from '../hyphen/index.mjs';
import * as en from '../hyphen/en.mjs';
import * as de from '../hyphen/de.mjs';

test('the functions of a language module', async () => {
    const text = 'A certain king had a beautiful garden';
    assert.equal(en.hyphenateSync(text), 'A cer\u00ADtain king had a beau\u00ADti\u00ADful gar\u00ADden');
    const promise = en.hyphenate(text, { hyphenChar: '-' });
    assert.ok(promise instanceof Promise);
    assert.equal(await promise, 'A cer-tain king had a beau-ti-ful gar-den');
    assert.equal(await de.hyphenateHTML('<p class="wunderschönen">wunderschönen</p>', { hyphenChar: '-' }),
                 '<p class="wunderschönen">wun-der-schö-nen</p>');
    assert.equal(de.hyphenateHTMLSync('<b>Ein</b> gewisser König', { hyphenChar: '-' }),
                 '<b>Ein</b> ge-wis-ser Kö-nig');
    assert.ok(en.patterns instanceof Hyphenator);
});

test('options: minWordLength (default 5), hyphenChar, exceptions', () => {
    assert.equal(en.hyphenateSync('table tables', { hyphenChar: '-' }), 'ta-ble ta-bles');
    assert.equal(en.hyphenateSync('table tables', { hyphenChar: '-', minWordLength: 6 }), 'table ta-bles');
    assert.equal(en.hyphenateSync('beautiful garden', { hyphenChar: '-', exceptions: ['beau-tiful'] }),
                 'beau-tiful gar-den');
    // Exceptions of one call do not stay.
    assert.equal(en.hyphenateSync('beautiful', { hyphenChar: '-' }), 'beau-ti-ful');
    assert.throws(() => en.hyphenateSync('x', { exceptions: 'beau-tiful' }), /array/);
    // Tags and references stay as they are.
    assert.equal(en.hyphenateSync('<a title="beautiful">beautiful</a>&hellip;', { hyphenChar: '-' }),
                 '<a title="beautiful">beau-ti-ful</a>&hellip;');
});

test('createHyphenator over rules of one\'s own', async () => {
    await init();
    const mine = new Hyphenator({ characters: 'aA\nbB\n', patterns: '1b1\n', leftMin: 1, rightMin: 1 });
    const sync = createHyphenator(mine, { hyphenChar: '|', minWordLength: 1 });
    assert.equal(sync('abab <i>ab</i>'), 'a|b|a|b <i>a|b</i>');
    const later = createHyphenator(mine, { async: true, minWordLength: 1 });
    assert.equal(await later('ab', { hyphenChar: '+' }), 'a+b');
    assert.throws(() => createHyphenator({}), /Hyphenator/);
});
