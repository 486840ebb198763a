// A drop-in for the `hyphen` package: the same functions and options, with
// this library's engine and rules underneath.
//
//     import { hyphenate, hyphenateSync } from 'text-hyphenation/hyphen/de';
//     await hyphenate('Ein gewisser König');    // 'Ein ge\u00ADwis\u00ADser Kö\u00ADnig'
//
// As in `hyphen`, text inside tags ("<" and a letter or "/", to ">") is left
// alone, in the HTML functions and the others alike; so are character
// references. Words of fewer than `minWordLength` characters (default 5) are
// left alone. `exceptions` ("beau-ti-ful") replace the rules for their words.
// The differences: see the README.
import { Hyphenator, load } from '../index.mjs';
import { encode, engineOf, failure, put, rulesOf } from '../lib/engine.mjs';

// Markup that stays as it is: tags as `hyphen` finds them, and references.
const UNTOUCHED = /<[^\s!-@[-`{-~\u2013-\u203C][^>]*>?|<\/[^>]*>?|&(?:#\d+|#x[\dA-Fa-f]+|[A-Za-z][A-Za-z\d]*);/g;

const withExceptions = new WeakMap();  // hyphenator -> list key -> hyphenator

// `h` whose exception table also holds the words of `list`.
function exceptional(h, list) {
    if (list.length === 0) return h;
    const key = list.join('\n');
    let known = withExceptions.get(h);
    if (!known) withExceptions.set(h, (known = new Map()));
    let made = known.get(key);
    if (!made) {
        const engine = engineOf();
        const bytes = encode(key + '\n');
        const at = put(bytes);
        const rules = engine.rules_with_exceptions(rulesOf.get(h), at, bytes.length);
        engine.release(at);
        if (rules === 0) throw failure();
        made = Hyphenator.adopt(rules);
        known.set(key, made);
    }
    return made;
}

function run(h, text, settings) {
    const started = settings.debug ? Date.now() : 0;
    const rules = exceptional(h, settings.exceptions);
    const options = { separator: settings.hyphenChar, minWordLength: settings.minWordLength };
    text = String(text);
    let out = '';
    let from = 0;
    for (const m of text.matchAll(UNTOUCHED)) {
        if (m.index > from) out += rules.hyphenateText(text.slice(from, m.index), options);
        out += m[0];
        from = m.index + m[0].length;
    }
    if (from < text.length) out += rules.hyphenateText(text.slice(from), options);
    if (settings.debug)
        console.log(`text-hyphenation: ${text.length} characters in ${Date.now() - started} ms`);
    return out;
}

function settingsOf(options, base) {
    const pick = (name, fallback) => (options && options[name] !== undefined ? options[name] : fallback);
    const exceptions = pick('exceptions', base.exceptions);
    if (!Array.isArray(exceptions)) throw new Error('exceptions must be an array');
    return {
        hyphenChar: String(pick('hyphenChar', base.hyphenChar)),
        minWordLength: Math.max(0, pick('minWordLength', base.minWordLength) >> 0),
        exceptions: base === DEFAULTS ? exceptions : base.exceptions.concat(exceptions),
        debug: Boolean(pick('debug', base.debug)),
    };
}
const DEFAULTS = { hyphenChar: '\u00AD', minWordLength: 5, exceptions: [], debug: false };

/**
 * A hyphenation function over `hyphenator` (a `Hyphenator` of this package:
 * `await load('de')`, or rules of one's own), as `hyphen`'s
 * createHyphenator makes one: options `async` (the function returns a
 * promise), `html`, `hyphenChar`, `minWordLength`, `exceptions`, `debug`; the
 * function takes the same options for one call.
 */
export function createHyphenator(hyphenator, options = {}) {
    if (!(hyphenator instanceof Hyphenator))
        throw new Error('createHyphenator takes a Hyphenator of text-hyphenation (await load(...))');
    const base = settingsOf(options, DEFAULTS);
    const exec = (text, local) => run(hyphenator, text, settingsOf(local, base));
    return options.async ? async (text, local) => exec(text, local) : exec;
}

/** The functions of one language's module, as `hyphen/<language>` exports them. */
export async function languageModule(language) {
    const h = await load(language);
    return {
        hyphenate: createHyphenator(h, { async: true }),
        hyphenateHTML: createHyphenator(h, { async: true, html: true }),
        hyphenateHTMLSync: createHyphenator(h, { html: true }),
        hyphenateSync: createHyphenator(h),
        patterns: h,
    };
}

export default createHyphenator;
