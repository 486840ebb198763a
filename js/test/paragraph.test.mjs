// TeX's line breaker in the engine: the paragraphs whose breaks LuaTeX chose
// (the C++ tests' fixture), and bad input.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { gunzipSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { init, breakLines, COLUMN } from '../index.mjs';

const fixture = fileURLToPath(new URL('../../tests/data/paragraphs/tex-breaks.txt.gz', import.meta.url));
const ORDER_NAMES = ['normal', 'fil', 'fill', 'filll'];

// The case format of tests/tex/linebreak.lua.
function parseCase(line) {
    const options = {};
    const items = [];
    const glue = (v) => {
        const [width, stretch, stretchOrder, shrink = 0, shrinkOrder = 0] = v.split(',').map(Number);
        return { width, stretch, stretchOrder, shrink, shrinkOrder };
    };
    const names = {
        linepenalty: 'linePenalty', adjdemerits: 'adjDemerits', doublehyphendemerits: 'doubleHyphenDemerits',
        finalhyphendemerits: 'finalHyphenDemerits', emergencystretch: 'emergencyStretch',
        hangindent: 'hangIndent', hangafter: 'hangAfter',
    };
    for (const field of line.split(' ')) {
        const eq = field.indexOf('=');
        if (eq >= 0) {
            const k = field.slice(0, eq), v = field.slice(eq + 1);
            if (k === 'leftskip') options.leftSkip = glue(v);
            else if (k === 'rightskip') options.rightSkip = glue(v);
            else if (k === 'parfillskip') options.parFillSkip = glue(v);
            else if (k === 'parshape') {
                const p = v.split(',').map(Number);
                options.parShape = [];
                for (let i = 0; i + 1 < p.length; i += 2) options.parShape.push({ indent: p[i], width: p[i + 1] });
            } else if (k !== 'hyphenpenalty' && k !== 'exhyphenpenalty') options[names[k] ?? k] = Number(v);
            continue;
        }
        const f = field.slice(2).split(':').map(Number);
        if (field[0] === 'b') items.push({ type: 'box', width: f[0] });
        else if (field[0] === 'g')
            items.push({ type: 'glue', width: f[0], stretch: f[1], shrink: f[2],
                stretchOrder: ORDER_NAMES[f[3]], shrinkOrder: f[4] });
        else items.push({ type: 'penalty', value: f[0], width: f[1], flagged: f[2] === 1, automatic: f[3] === 1 });
    }
    return { items, options };
}

test('breaks paragraphs as TeX does', async () => {
    await init();
    const lines = gunzipSync(readFileSync(fixture)).toString('utf8').split('\n').filter(Boolean);
    for (const line of lines) {
        const [expected, text] = line.split('\t');
        const { items, options } = parseCase(text);
        const got = breakLines(items, options).lines.map((l) => l.end).join(' ');
        assert.equal(got, expected, text);
    }
    assert.ok(lines.length > 600);
});

test('small paragraphs and bad input', async () => {
    await init();
    const space = { type: 'glue', width: COLUMN, stretch: COLUMN, shrink: COLUMN / 4 };
    const r = breakLines([{ type: 'box', width: 4 * COLUMN }, space, { type: 'box', width: 4 * COLUMN }],
        { hsize: 9 * COLUMN });
    assert.deepEqual(r, { pass: 1, demerits: 100, looseness: 0,
        lines: [{ start: 0, end: 3, indent: 0, width: 9 * COLUMN, hyphenated: false }] });
    assert.deepEqual(breakLines([]).lines, []);
    assert.throws(() => breakLines([{ type: 'kern', width: 1 }]), TypeError);
    assert.throws(() => breakLines([{ type: 'glue', width: 1, stretchOrder: 'fillll' }]), TypeError);
    assert.throws(() => breakLines([{ type: 'box', width: 0.5 }]), TypeError);
});
