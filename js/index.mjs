// Knuth-Liang hyphenation in WebAssembly: the C++ library's engine, with
// each language's rules loaded on demand from its data files.
//
//     import { load } from 'text-hyphenation';
//     const de = await load('de');
//     de.hyphenate('Silbentrennung');          // ['Sil', 'ben', 'tren', 'nung']
//     de.hyphenateText('Die Silbentrennung.'); // soft hyphens in running text

// Code units to a string, lone surrogates included (a TextDecoder would
// replace them).
function fromUnits(units) {
    let text = '';
    for (let at = 0; at < units.length; at += 8192)
        text += String.fromCharCode.apply(null, units.subarray(at, at + 8192));
    return text;
}
const utf8 = new TextEncoder();
let engine;

// The module, instantiated once from its bytes (no loader of emscripten's).
async function instantiate(bytes) {
    const imports = {
        env: { emscripten_notify_memory_growth() {} },
        wasi_snapshot_preview1: {
            proc_exit(code) {
                throw new Error(`the engine stopped (${code})`);
            },
        },
    };
    const { instance } = await WebAssembly.instantiate(bytes, imports);
    instance.exports._initialize();
    return instance.exports;
}

const isNode = typeof process !== 'undefined' && process.versions?.node !== undefined;

// The bytes of a file next to this module (Node) or at a URL (browsers).
async function fetchBytes(url) {
    if (isNode && url.protocol === 'file:') {
        const { readFile } = await import('node:fs/promises');
        return new Uint8Array(await readFile(url));
    }
    const response = await fetch(url);
    if (!response.ok) throw new Error(`cannot fetch ${url}: ${response.status}`);
    return new Uint8Array(await response.arrayBuffer());
}

// A gzip file's content.
async function gunzip(bytes) {
    if (isNode) {
        const { gunzipSync } = await import('node:zlib');
        return new Uint8Array(gunzipSync(bytes));
    }
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
}

/**
 * Loads the engine; `load` calls it. `options.wasm`: the module's URL or
 * bytes (default: texthyphenation.wasm beside this file).
 */
export async function init(options = {}) {
    if (engine) return;
    const wasm = options.wasm ?? new URL('./texthyphenation.wasm', import.meta.url);
    engine = await instantiate(wasm instanceof URL ? await fetchBytes(wasm) : wasm);
}

function failure() {
    const memory = new Uint8Array(engine.memory.buffer);
    const at = engine.error_message();
    let end = at;
    while (memory[end] !== 0) end++;
    return new Error(new TextDecoder().decode(memory.subarray(at, end)));
}

// Copies bytes into the engine's memory; the caller releases the pointer.
function put(bytes) {
    const at = engine.alloc(bytes.length);
    new Uint8Array(engine.memory.buffer, at, bytes.length).set(bytes);
    return at;
}

// A string's UTF-16 code units in the engine's memory.
function putString(text) {
    const at = engine.alloc(text.length * 2);
    const units = new Uint16Array(engine.memory.buffer, at, text.length);
    for (let i = 0; i < text.length; i++) units[i] = text.charCodeAt(i);
    return at;
}

function cString(at) {
    const memory = new Uint8Array(engine.memory.buffer);
    let end = at;
    while (memory[end] !== 0) end++;
    return new TextDecoder().decode(memory.subarray(at, end));
}

// Marks the rules that `unpack` hands to the constructor.
const adopted = Symbol('rules');
const CASE_POLICIES = { all: 0, 'skip-all-caps': 1, 'skip-capitalised': 2 };
const registry = new FinalizationRegistry((rules) => engine.rules_free(rules));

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
        if (!engine) throw new Error('call `await init()` (or `load`) first');
        if (texts?.[adopted] !== undefined) {
            this.#adopt(texts[adopted]);
            return;
        }
        const { characters, patterns, exceptions = '', leftMin, rightMin } = texts;
        if (!Number.isInteger(leftMin) || !Number.isInteger(rightMin))
            throw new Error('leftMin and rightMin must be integers');
        const bytes = [characters, patterns, exceptions].map((t) =>
            typeof t === 'string' ? utf8.encode(t) : t);
        const at = bytes.map(put);
        let rules;
        try {
            rules = engine.rules_new(at[0], bytes[0].length, at[1], bytes[1].length, at[2],
                                     bytes[2].length, leftMin, rightMin);
        } finally {
            at.forEach((p) => engine.release(p));
        }
        this.#adopt(rules);
    }

    /** Rules from the bytes of a packed rules file (inflated). */
    static unpack(bytes) {
        if (!engine) throw new Error('call `await init()` (or `load`) first');
        const at = put(bytes);
        const rules = engine.rules_unpack(at, bytes.length);
        engine.release(at);
        if (rules === 0) throw failure();
        const h = new Hyphenator({ [adopted]: rules });
        h.licence = cString(engine.licence());
        return h;
    }

    #adopt(rules) {
        if (rules === 0) throw failure();
        this.#rules = rules;
        registry.register(this, rules);
    }

    // The breaks of `word` as a view of the engine's memory (valid until the
    // next call): the word and the breaks share one scratch area that grows
    // as words do, so that no call allocates.
    #breaks(word) {
        const need = word.length + 1;
        if (this.#capacity < need) {
            if (this.#points) engine.release(this.#points);
            this.#capacity = Math.max(need, 64);
            this.#points = engine.alloc(this.#capacity * 6);
        }
        const units = this.#points + this.#capacity * 4;
        const memory = new Uint16Array(engine.memory.buffer, units, word.length);
        for (let i = 0; i < word.length; i++) memory[i] = word.charCodeAt(i);
        const count = engine.points(this.#rules, units, word.length, this.#points, this.#capacity);
        if (count < 0) throw failure();
        return new Uint32Array(engine.memory.buffer, this.#points, count);
    }

    /** The break positions of `word`: code-unit offsets, ascending. */
    positions(word) {
        return Array.from(this.#breaks(word));
    }

    /** `word` cut into the pieces between which a hyphen may go. */
    hyphenate(word) {
        const breaks = this.#breaks(word);
        const pieces = new Array(breaks.length + 1);
        let from = 0;
        for (let k = 0; k < breaks.length; k++) {
            pieces[k] = word.slice(from, breaks[k]);
            from = breaks[k];
        }
        pieces[breaks.length] = word.slice(from);
        return pieces;
    }

    /** `word` with `separator` at every break (default U+00AD). */
    hyphenated(word, separator = '\u00AD') {
        return this.hyphenate(word).join(separator);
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
        const separator = utf8.encode(options.separator ?? '\u00AD');
        const policy = CASE_POLICIES[options.casePolicy ?? 'all'];
        if (policy === undefined) throw new Error(`unknown case policy ${options.casePolicy}`);
        const skips = (options.skipUrls !== false ? 1 : 0) | (options.skipEmails !== false ? 2 : 0) |
                      (options.skipPaths !== false ? 4 : 0) |
                      (options.skipIdentifiers !== false ? 8 : 0);
        const at = putString(text);
        const sep = put(separator);
        const result = engine.text(this.#rules, at, text.length, sep, separator.length,
                                   options.minWordLength ?? 0, policy, skips);
        engine.release(at);
        engine.release(sep);
        if (result === 0) throw failure();
        const length = engine.result_length();
        return fromUnits(new Uint16Array(engine.memory.buffer, result, length));
    }
}

// Where a packed rules file begins: its own bytes, or gzip's.
const isGzip = (bytes) => bytes.length > 2 && bytes[0] === 0x1f && bytes[1] === 0x8b;

/**
 * The hyphenator of a language: a BCP 47 tag ('de', 'en-GB'), an affix
 * ('de-1996'), an ISO 639 code or an English or native name. Its one file,
 * hyph-<affix>.pack.gz, is read from `options.data` (the URL of a folder;
 * default: the data folder of this package). A server that sends the file
 * already inflated (Content-Encoding: gzip) is understood too.
 */
export async function load(language, options = {}) {
    await init(options);
    const affix = languageAffix(language);
    const data = options.data ?? new URL('./data/', import.meta.url);
    const base = data instanceof URL ? data : new URL(data, globalThis.location?.href);
    let bytes = await fetchBytes(new URL(`hyph-${affix}.pack.gz`, base));
    if (isGzip(bytes)) bytes = await gunzip(bytes);
    return Hyphenator.unpack(bytes);
}

/** The affix of the language that `language` names (the stem of its file). */
export function languageAffix(language) {
    if (!engine) throw new Error('call `await init()` (or `load`) first');
    const name = utf8.encode(language);
    const at = put(name);
    const x = engine.find_language(at, name.length);
    engine.release(at);
    if (x < 0) throw new Error(`unknown language '${language}'`);
    return cString(engine.language_affix(x));
}
