// Knuth-Liang hyphenation in WebAssembly: the C++ library's engine, with
// each language's rules loaded on demand from one file of its own.
//
//     import { load } from 'text-hyphenation';
//     const de = await load('de');
//     de.hyphenate('Silbentrennung');          // ['Sil', 'ben', 'tren', 'nung']
//     de.hyphenateText('Die Silbentrennung.'); // soft hyphens in running text
import {
    cString, encode, engineOf, failure, fetchBytes, fromUnits, gunzip, heap, init, isNode, languageIndex,
    put, putString, rulesOf, textArguments, u8, u16, u32, utf8At,
} from './lib/engine.mjs';
import { Events, byteOffsets, walk, withSeparators } from './lib/walk.mjs';

export { init };
export { breakLines, COLUMN } from './lib/paragraph.mjs';

const encoder = new TextEncoder();
const registry = new FinalizationRegistry((rules) => engineOf().rules_free(rules));
// Marks the rules that `unpack` hands to the constructor.
const adopted = Symbol('rules');

/** The rules of one language, or of one's own. Every call is synchronous. */
export class Hyphenator {
    #rules;
    #points = 0;
    #capacity = 0;

    /** The licence of the rules (empty for rules of one's own). */
    licence = '';

    /**
     * Rules from the texts of a character, a pattern and an exception file
     * (strings or UTF-8 bytes), with the least number of characters before
     * the first break and after the last one.
     */
    constructor(texts) {
        const engine = engineOf();
        if (texts?.[adopted] !== undefined) {
            this.#adopt(texts[adopted]);
            return;
        }
        const { characters, patterns, exceptions = '', leftMin, rightMin } = texts;
        if (!Number.isInteger(leftMin) || !Number.isInteger(rightMin))
            throw new Error('leftMin and rightMin must be integers');
        const bytes = [characters, patterns, exceptions].map((t) =>
            typeof t === 'string' ? encode(t) : t);
        const at = bytes.map(put);
        let rules;
        try {
            rules = engine.rules_new(at[0], bytes[0].length, at[1], bytes[1].length, at[2],
                                     bytes[2].length, leftMin, rightMin);
        } finally {
            at.forEach((p) => engine.release(p));
        }
        if (rules === 0) throw failure();
        this.#adopt(rules);
    }

    /** Rules from the bytes of a packed rules file (inflated). */
    static unpack(bytes) {
        const engine = engineOf();
        const at = put(bytes);
        const rules = engine.rules_unpack(at, bytes.length);
        engine.release(at);
        if (rules === 0) throw failure();
        const h = Hyphenator.adopt(rules);
        h.licence = cString(engine.licence());
        return h;
    }

    /** A hyphenator over rules the engine has made (internal). */
    static adopt(rules) {
        return new Hyphenator({ [adopted]: rules });
    }

    #adopt(rules) {
        this.#rules = rules;
        rulesOf.set(this, rules);
        registry.register(this, rules);
    }

    // The number of breaks of `word`, written to the engine's memory from
    // 32-bit index `this.#at` on (valid until the next call): the word and
    // the breaks share one scratch area that grows as words do, so that no
    // call allocates.
    #breaks(word) {
        const engine = engineOf();
        const n = word.length;
        if (this.#capacity < n + 1) {
            if (this.#points) engine.release(this.#points);
            this.#capacity = Math.max(2 * (n + 1), 64);
            this.#points = engine.alloc(this.#capacity * 6);
        }
        const units = this.#points + this.#capacity * 4;
        heap();
        const first = units >>> 1;
        for (let i = 0; i < n; i++) u16[first + i] = word.charCodeAt(i);
        const count = engine.points(this.#rules, units, n, this.#points, this.#capacity);
        if (count < 0) throw failure();
        heap();  // the call may have grown the memory
        return count;
    }

    /** The break positions of `word`: code-unit offsets, ascending. */
    positions(word) {
        const count = this.#breaks(String(word));
        const at = this.#points >>> 2;
        const out = new Array(count);
        for (let k = 0; k < count; k++) out[k] = u32[at + k];
        return out;
    }

    /** `word` cut into the pieces between which a hyphen may go. */
    hyphenate(word) {
        word = String(word);
        const count = this.#breaks(word);
        const at = this.#points >>> 2;
        const pieces = new Array(count + 1);
        let from = 0;
        for (let k = 0; k < count; k++) {
            const to = u32[at + k];
            pieces[k] = word.slice(from, to);
            from = to;
        }
        pieces[count] = word.slice(from);
        return pieces;
    }

    /** `word` with `separator` at every break (default U+00AD). */
    hyphenated(word, separator = '\u00AD') {
        word = String(word);
        const count = this.#breaks(word);
        if (count === 0) return word;
        const at = this.#points >>> 2;
        let out = '';
        let from = 0;
        for (let k = 0; k < count; k++) {
            const to = u32[at + k];
            out += word.slice(from, to) + separator;
            from = to;
        }
        return out + word.slice(from);
    }

    /**
     * Why `word` breaks where it does: the patterns that matched, the score
     * at each boundary, an exception that decided, the boundaries the
     * minimums mask, the pieces, and `report`, the readable account.
     * Positions count characters (code points).
     */
    explain(word) {
        const engine = engineOf();
        word = String(word);
        const at = putString(word);
        const json = engine.explain(this.#rules, at, word.length);
        engine.release(at);
        if (json === 0) throw failure();
        return JSON.parse(utf8At(json, engine.result_length()));
    }

    /**
     * Running text with separators in its words, by the library's rules:
     * URLs, e-mail addresses, paths and identifiers left alone, compounds part
     * by part, words with a soft hyphen as marked. Options: separator
     * (default U+00AD), minWordLength, casePolicy ('all', 'skip-all-caps',
     * 'skip-capitalised'), skipUrls, skipEmails, skipPaths, skipIdentifiers
     * (each true by default).
     */
    hyphenateText(text, options = {}) {
        const engine = engineOf();
        text = String(text);
        const a = textArguments(options);
        const sep = put(a.separator);
        let result;
        try {
            if (text.isWellFormed?.() ?? !/[\uD800-\uDFFF]/.test(text)) {
                // UTF-8 both ways: the encoder and decoder are the fastest
                // copies there are, and nothing is lost.
                const at = engine.alloc(3 * text.length + 1);
                heap();
                const { written } = encoder.encodeInto(text, u8.subarray(at, at + 3 * text.length + 1));
                // Node makes a string from UTF-16 at the speed of a copy.
                const call = isNode ? engine.text8_units : engine.text8;
                const out = call(this.#rules, at, written, sep, a.separator.length,
                                 a.minWordLength, a.policy, a.skips);
                engine.release(at);
                if (out === 0) throw failure();
                result = isNode ? fromUnits(new Uint16Array(engine.memory.buffer, out, engine.result_length()))
                                : utf8At(out, engine.result_length());
            } else {
                // Lone surrogates stay as they are only in UTF-16.
                const at = putString(text);
                const out = engine.text(this.#rules, at, text.length, sep, a.separator.length,
                                        a.minWordLength, a.policy, a.skips);
                engine.release(at);
                if (out === 0) throw failure();
                result = fromUnits(new Uint16Array(engine.memory.buffer, out, engine.result_length()));
            }
        } finally {
            engine.release(sep);
        }
        return result;
    }
}

// Where a packed rules file begins: gzip's bytes, or its own.
const isGzip = (bytes) => bytes.length > 2 && bytes[0] === 0x1f && bytes[1] === 0x8b;
const loaded = new Map();  // data folder + affix -> a hyphenator's promise

/**
 * The hyphenator of a language: a BCP 47 tag ('de', 'en-GB'), an affix
 * ('de-1996'), an ISO 639 code or an English or native name. Its one file,
 * hyph-<affix>.pack.gz, is read from `options.data` (the URL of a folder;
 * default: the data folder of this package), once: later calls share it. A
 * server that sends the file inflated (Content-Encoding: gzip) is understood
 * too.
 */
export async function load(language, options = {}) {
    await init(options);
    const affix = languageAffix(language);
    const data = options.data ?? new URL('./data/', import.meta.url);
    const base = data instanceof URL ? data : new URL(data, globalThis.location?.href);
    const url = new URL(`hyph-${affix}.pack.gz`, base);
    let h = loaded.get(url.href);
    if (!h) {
        h = (async () => {
            let bytes = await fetchBytes(url);
            if (isGzip(bytes)) bytes = await gunzip(bytes);
            return Hyphenator.unpack(bytes);
        })();
        loaded.set(url.href, h);
        h.catch(() => loaded.delete(url.href));
    }
    return h;
}

/**
 * The affix of the language that `language` names (the stem of its file),
 * or undefined where it names none.
 */
export function findLanguage(language) {
    const x = languageIndex(language);
    return x < 0 ? undefined : cString(engineOf().language_affix(x));
}

/** `findLanguage`, raising an error for a name it does not know. */
export function languageAffix(language) {
    const affix = findLanguage(language);
    if (affix === undefined) throw new Error(`unknown language '${language}'`);
    return affix;
}

const XHTML = 'http://www.w3.org/1999/xhtml';

/**
 * Browsers: hyphenates the text under the element `root` in place (each text
 * node's data gets its separators; no markup is rewritten, so listeners and
 * state survive), by the rules of `hyphenate --html`: each text in the
 * language of its nearest `lang` (or `xml:lang`), loading each language it
 * meets from `options.data`; script, style, pre, code, kbd, samp, var,
 * textarea, svg, math, title and the skip and code classes left alone. The
 * options of `hyphenateHtml`. Gives { unknownLanguages, textWithoutLanguage }.
 */
export async function hyphenateElement(root, options = {}) {
    await init(options);
    const events = new Events();
    const texts = [];  // [node, start byte]
    const parts = [];
    let length = 0;
    const element = (e) => {
        events.open(e.localName, e.namespaceURI !== XHTML,
                    e.getAttribute('xml:lang') ?? e.getAttribute('lang') ?? undefined,
                    e.getAttribute('class') ?? '');
    };
    // The elements around `root` set the scene: their languages and locks.
    const outer = [];
    for (let e = root.parentElement; e; e = e.parentElement) outer.unshift(e);
    outer.forEach(element);
    const stack = [[root, false]];
    while (stack.length > 0) {
        const [node, done] = stack.pop();
        if (done) {
            events.close();
            continue;
        }
        if (node.nodeType === 3) {  // text
            const bytes = encode(node.data);
            texts.push([node, length, length + bytes.length]);
            events.text(length, length + bytes.length, node.data);
            parts.push(bytes);
            length += bytes.length;
        } else if (node.nodeType === 1) {
            element(node);
            stack.push([node, true]);
            const kids = node.localName === 'template' ? [] : node.childNodes;
            for (let k = kids.length; k-- > 0;) stack.push([kids[k], false]);
        }
    }
    outer.forEach(() => events.close());
    const document = new Uint8Array(length);
    let at = 0;
    for (const p of parts) {
        document.set(p, at);
        at += p.length;
    }
    const { breaks, ...rest } = await walk(document, events, options, load);

    // Each text node's breaks, as offsets into its data.
    const separator = options.separator ?? '\u00AD';
    let b = 0;
    for (const [node, start, end] of texts) {
        const first = b;
        while (b < breaks.length && breaks[b] < end) b++;
        if (b > first)
            node.data = withSeparators(node.data, byteOffsets(node.data), breaks, separator, start,
                                       first, b);
    }
    return rest;
}
