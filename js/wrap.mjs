// Plain text set in lines as `hyphenate --width` sets it: paragraph by
// paragraph (blank lines between them), each broken as TeX breaks a
// paragraph, words hyphenated by the running-text rules of a hyphenator,
// and the other break opportunities by Unicode's line breaking rules, which
// the `linebreak` package gives (install it beside this one).
import { LineBreaker } from 'linebreak';

import { load } from './index.mjs';
import { engineOf, failure, heap, rulesOf, setLineBreaker, textArguments, u8, utf8At } from './lib/engine.mjs';
import { integer } from './lib/paragraph.mjs';

setLineBreaker((text) => {
    const out = [];
    const breaker = new LineBreaker(text);
    for (let b; (b = breaker.nextBreak()) !== null;) out.push(b.position);
    return out;
});

// Where nothing is hyphenated, the English rules find the words, as the
// tool's do.
const plain = await load('en-us');
const encoder = new TextEncoder();

// The options the engine takes, in its order; lengths in columns.
const FIELDS = ['hyphenate', 'justify', 'tolerance', 'pretolerance', 'hyphenPenalty', 'exHyphenPenalty',
    'linePenalty', 'adjDemerits', 'doubleHyphenDemerits', 'finalHyphenDemerits', 'looseness',
    'emergencyStretch', 'space', 'stretch', 'shrink', 'rightSkip', 'breakLongWords', 'breakOnHyphens'];
const FLAGS = new Set(['hyphenate', 'justify', 'breakLongWords', 'breakOnHyphens']);
const LENGTHS = new Set(['emergencyStretch', 'space', 'stretch', 'shrink', 'rightSkip']);

function field(name, value) {
    if (FLAGS.has(name)) return value ? 1 : 0;
    if (LENGTHS.has(name)) {
        // Columns, in whole units of 1/65,536, rounded down.
        if (typeof value !== 'number' || !(value >= 0 && value < 16384))
            throw new TypeError(`${name} must be 0 or more columns, below 16384`);
        return Math.floor(value * 65536);
    }
    return integer(value, 0, name);
}

/**
 * `text` set in lines of `width` columns: `{ lines, breaks }`, the lines
 * without line feeds (an empty one between paragraphs) and where each ends
 * in the text, in code units. See `wrap` for the options.
 */
export function wrapText(text, width, options = {}) {
    const engine = engineOf();
    text = String(text);
    if (!Number.isInteger(width) || width < 1 || width > 16383)
        throw new RangeError('width must be a whole number of columns, 1 to 16383');
    const h = options.hyphenator;
    const rules = rulesOf.get(h ?? plain);
    if (rules === undefined) throw new TypeError('hyphenator must be a Hyphenator');
    let given = 0;
    const fields = FIELDS.map((name, k) => {
        const value = name === 'hyphenate' ? (h !== undefined && options.hyphenate !== false) : options[name];
        if (value === undefined) return 0;
        given |= 1 << k;
        return field(name, value);
    });
    const t = textArguments(options);
    const values = Int32Array.from([given, ...fields, t.minWordLength, t.policy, t.skips]);
    // UTF-8 in (a lone surrogate becomes U+FFFD, one code unit as it was).
    const room = 3 * text.length + 1;
    const at = engine.alloc(room);
    const fieldsAt = engine.alloc(values.length * 4);
    let json;
    try {
        heap();
        const { written } = encoder.encodeInto(text, u8.subarray(at, at + room));
        new Int32Array(engine.memory.buffer, fieldsAt, values.length).set(values);
        const out = engine.wrap_text(rules, at, written, width, fieldsAt, values.length);
        if (out === 0) throw failure();
        json = utf8At(out, engine.result_length());
    } finally {
        engine.release(at);
        engine.release(fieldsAt);
    }
    return JSON.parse(json);
}

/**
 * `text` set in lines of `width` columns, as `hyphenate --width` sets it.
 * Options: `hyphenator` (a Hyphenator from `load`, whose running-text rules
 * hyphenate the words; without one nothing is hyphenated), `hyphenate`
 * (default true), `justify`, TeX's `tolerance` (10000), `pretolerance`,
 * `hyphenPenalty`, `exHyphenPenalty`, `linePenalty`, `adjDemerits`,
 * `doubleHyphenDemerits`, `finalHyphenDemerits`, `looseness`, in columns
 * `emergencyStretch`, `space`, `stretch`, `shrink` and `rightSkip` (the
 * stretch at each line's end), `breakLongWords` (cut a word wider than the
 * line; default false), `breakOnHyphens` (default true), and the running-text
 * options of `hyphenateText` (`minWordLength`, `casePolicy`, `skipUrls`, ...).
 */
export function wrap(text, width, options = {}) {
    return wrapText(text, width, options).lines;
}
