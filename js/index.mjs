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

const CASE_POLICIES = { all: 0, 'skip-all-caps': 1, 'skip-capitalised': 2 };
const registry = new FinalizationRegistry((rules) => engine.rules_free(rules));

/** The rules of one language, or of one's own. Every call is synchronous. */
export class Hyphenator {
    #rules;
    #points = 0;
    #capacity = 0;

    /** Rules from the texts of a character, a pattern and an exception file. */
    constructor({ characters, patterns, exceptions = '', leftMin, rightMin }) {
        if (!engine) throw new Error('call `await init()` (or `load`) first');
        const texts = [characters, patterns, exceptions].map((t) =>
            typeof t === 'string' ? utf8.encode(t) : t);
        const at = texts.map(put);
        try {
            this.#rules = engine.rules_new(at[0], texts[0].length, at[1], texts[1].length, at[2],
                                           texts[2].length, leftMin, rightMin);
        } finally {
            at.forEach((p) => engine.release(p));
        }
        if (this.#rules === 0) throw failure();
        registry.register(this, this.#rules);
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

/**
 * The hyphenator of a language: a BCP 47 tag ('de', 'en-GB'), an affix
 * ('de-1996'), an ISO 639 code or an English or native name. Its files are
 * read from `options.data` (a URL of the folder of hyph-*.txt.gz files;
 * default: the data folder of the repository beside this package).
 */
export async function load(language, options = {}) {
    await init(options);
    const name = utf8.encode(language);
    const at = put(name);
    const x = engine.find_language(at, name.length);
    engine.release(at);
    if (x < 0) throw new Error(`unknown language '${language}'`);
    const affix = cString(engine.language_affix(x));
    const data = options.data ?? new URL('../data/', import.meta.url);
    const file = async (kind) => gunzip(await fetchBytes(new URL(`hyph-${affix}.${kind}.txt.gz`, data)));
    const [characters, patterns, exceptions] = await Promise.all(['chr', 'pat', 'hyp'].map(file));
    return new Hyphenator({
        characters, patterns, exceptions,
        leftMin: engine.language_left_min(x), rightMin: engine.language_right_min(x),
    });
}
