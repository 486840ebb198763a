// hyphenateHtml against `hyphenate --html` on every test page, and the
// rules that matter most in a table of small pages.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';

import { hyphenateHtml } from '../html.mjs';
import { noTool, root, runTool } from './support.mjs';

test('every test page as the tool gives it', { skip: noTool }, async () => {
    const dir = `${root}tests/data/html/`;
    const settings = [
        [[], {}],
        [['-l', 'en-us'], { language: 'en-us' }],
        [['-l', 'de', '--skip-class', 'note', '--min-length', '6'],
         { language: 'de', skipClasses: ['donthyphenate', 'note'], minWordLength: 6 }],
        [['-l', 'en-GB', '--no-code-classes', '--left-min', '1', '--right-min', '4'],
         { language: 'en-GB', codeClasses: false, leftMin: 1, rightMin: 4 }],
    ];
    for (const file of readdirSync(dir)) {
        const page = readFileSync(dir + file, 'utf8');
        for (const [args, options] of settings) {
            const expected = runTool(['--html', '-s', '-', ...args, dir + file]);
            const { document } = await hyphenateHtml(page, { separator: '-', ...options });
            assert.equal(document, expected, `${file} ${args.join(' ')}`);
        }
    }
});

test('the rules of the HTML mode', async () => {
    const cases = [
        ['<p lang=de>Silbentrennung <code>Silbentrennung</code></p>',
         '<p lang=de>Sil-ben-tren-nung <code>Silbentrennung</code></p>'],
        ['<div lang="en-US"><p>typesetting <span class="donthyphenate">typesetting</span></p>' +
         '<p xml:lang="de" lang="en">Silbentrennung</p></div>',
         '<div lang="en-US"><p>type-set-ting <span class="donthyphenate">typesetting</span></p>' +
         '<p xml:lang="de" lang="en">Sil-ben-tren-nung</p></div>'],
        // References are characters and are never cut; a word broken by
        // inline markup is left as it is.
        ['<p lang=de>R&auml;umen Stra&szlig;e hy<b>phen</b>ation</p>',
         '<p lang=de>R&auml;u-men Stra-&szlig;e hy<b>phen</b>ation</p>'],
        ['<title>typesetting</title><script>typesetting</script><p lang=en>typesetting</p>',
         '<title>typesetting</title><script>typesetting</script><p lang=en>type-set-ting</p>'],
        // Text moved out of a table by the parser: outside it, in no language.
        ['<p lang=en>Table: <table lang=en>typesetting<tr><td>typesetting</td></tr></table>',
         '<p lang=en>Ta-ble: <table lang=en>type-set-ting<tr><td>type-set-ting</td></tr></table>'],
        // Past the surrogate pair, the offsets still line up.
        ['<p lang=en>\u{1F600} typesetting</p>', '<p lang=en>\u{1F600} type-set-ting</p>'],
    ];
    for (const [page, expected] of cases)
        assert.equal((await hyphenateHtml(page, { separator: '-' })).document, expected, page);

    const r = await hyphenateHtml('<p lang=tlh>ghItlh</p><p>typesetting</p>');
    assert.deepEqual(r.unknownLanguages, ['tlh']);
    assert.equal(r.textWithoutLanguage, true);
    assert.equal(r.document, '<p lang=tlh>ghItlh</p><p>typesetting</p>');
    await assert.rejects(hyphenateHtml('<p>x</p>', { language: 'tlh' }), /unknown language 'tlh'/);
});

test('deep nesting is left alone, in linear time', async () => {
    const deep = '<div>'.repeat(1100) + 'typesetting' + '</div>'.repeat(1100);
    const page = `<p lang=en>typesetting</p>${deep}`;
    const { document } = await hyphenateHtml(page, { separator: '-', language: 'en' });
    assert.equal(document, `<p lang=en>type-set-ting</p>${deep}`);
});
