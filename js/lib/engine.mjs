// The WebAssembly engine and the ways to move data in and out of its
// memory. Internal to the package.

const utf8 = new TextEncoder();
const fromUtf8 = new TextDecoder();
let engine;

export const isNode = typeof process !== 'undefined' && process.versions?.node !== undefined;

/** Code units to a string, lone surrogates included (a TextDecoder would replace them). */
export function fromUnits(units) {
    // Node copies UTF-16 into a string as it is, and far faster than any decoder.
    if (isNode) return Buffer.from(units.buffer, units.byteOffset, units.byteLength).toString('utf16le');
    let text = '';
    for (let at = 0; at < units.length; at += 8192)
        text += String.fromCharCode.apply(null, units.subarray(at, at + 8192));
    return text;
}

/** The bytes of a file (Node, file: URLs) or of a URL (fetch). */
export async function fetchBytes(url) {
    if (isNode && url.protocol === 'file:') {
        const { readFile } = await import('node:fs/promises');
        return new Uint8Array(await readFile(url));
    }
    const response = await fetch(url);
    if (!response.ok) throw new Error(`cannot fetch ${url}: ${response.status}`);
    return new Uint8Array(await response.arrayBuffer());
}

/** A gzip file's content. */
export async function gunzip(bytes) {
    if (isNode) {
        const { gunzipSync } = await import('node:zlib');
        return new Uint8Array(gunzipSync(bytes));
    }
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
}

// The break opportunities by Unicode's line breaking rules that the engine's
// text wrapper asks for: a function of a string giving their offsets after
// its start, ascending (its end among them), that `text-hyphenation/wrap`
// gives.
let lineBreaker = () => {
    throw new Error("setting text in lines needs Unicode's line breaking rules: import 'text-hyphenation/wrap'");
};
/** Gives the engine its line breaking rules (internal). */
export function setLineBreaker(f) {
    lineBreaker = f;
}

// The module, instantiated once from its bytes (no loader of emscripten's).
async function instantiate(bytes) {
    const imports = {
        env: {
            emscripten_notify_memory_growth() {},
            // UTF-16 text[0, length) in, its opportunities out (room for
            // `length`), their number back.
            line_breaks(text, length, out) {
                const breaks = lineBreaker(fromUnits(new Uint16Array(engine.memory.buffer, text, length)));
                new Uint32Array(engine.memory.buffer, out, length).set(breaks);
                return breaks.length;
            },
        },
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

let loading;
/** Loads the engine once; `options.wasm` is the module's URL or bytes. */
export function init(options = {}) {
    loading ??= (async () => {
        const wasm = options.wasm ?? new URL('../texthyphenation.wasm', import.meta.url);
        engine = await instantiate(wasm instanceof URL ? await fetchBytes(wasm) : wasm);
    })();
    return loading;
}

/** Views of the engine's whole memory, as bytes and 16-bit and 32-bit units. */
export let u8 = new Uint8Array(0);
export let u16 = new Uint16Array(0);
export let u32 = new Uint32Array(0);
/**
 * Makes `u8`, `u16` and `u32` view the engine's memory (again, after it
 * grew). Growing detaches the memory's old buffer, and a view of a detached
 * buffer is empty: so an empty `u8` is the whole test, which costs far less
 * than asking the memory for its buffer on every call.
 */
export function heap() {
    if (u8.length === 0) {
        const buffer = engine.memory.buffer;
        u8 = new Uint8Array(buffer);
        u16 = new Uint16Array(buffer);
        u32 = new Uint32Array(buffer);
    }
}

/** The engine's exports, once `init` is done. */
export function engineOf() {
    if (!engine) throw new Error('call `await init()` (or `load`) first');
    return engine;
}

/** The error that the engine's last failing call left. */
export function failure() {
    return new Error(cString(engine.error_message()));
}

/** A string's UTF-8 bytes. */
export const encode = (text) => utf8.encode(text);

/** Copies bytes into the engine's memory; the caller releases the pointer. */
export function put(bytes) {
    const at = engine.alloc(bytes.length);
    new Uint8Array(engine.memory.buffer, at, bytes.length).set(bytes);
    return at;
}

/** A string's UTF-16 code units in the engine's memory; the caller releases them. */
export function putString(text) {
    const at = engine.alloc(text.length * 2);
    const units = new Uint16Array(engine.memory.buffer, at, text.length);
    for (let i = 0; i < text.length; i++) units[i] = text.charCodeAt(i);
    return at;
}

/** The NUL-terminated UTF-8 string at `at`. */
export function cString(at) {
    const memory = new Uint8Array(engine.memory.buffer);
    let end = at;
    while (memory[end] !== 0) end++;
    return fromUtf8.decode(memory.subarray(at, end));
}

/** `length` bytes of UTF-8 at `at`, as a string. */
export function utf8At(at, length) {
    return fromUtf8.decode(new Uint8Array(engine.memory.buffer, at, length));
}

/** The running-text options as the engine takes them. */
export function textArguments(options = {}) {
    const policies = { all: 0, 'skip-all-caps': 1, 'skip-capitalised': 2 };
    const policy = policies[options.casePolicy ?? 'all'];
    if (policy === undefined) throw new Error(`unknown case policy ${options.casePolicy}`);
    const minWordLength = options.minWordLength ?? 0;
    if (!Number.isInteger(minWordLength) || minWordLength < 0)
        throw new Error('minWordLength must be a whole number');
    const skips = (options.skipUrls !== false ? 1 : 0) | (options.skipEmails !== false ? 2 : 0) |
                  (options.skipPaths !== false ? 4 : 0) |
                  (options.skipIdentifiers !== false ? 8 : 0);
    return { separator: utf8.encode(options.separator ?? '\u00AD'), minWordLength, policy, skips };
}

/** The rules behind each hyphenator (for the HTML walk). */
export const rulesOf = new WeakMap();

/** The index of the language that `name` names in the engine's table, or -1. */
export function languageIndex(name) {
    const bytes = utf8.encode(String(name));
    const at = put(bytes);
    const x = engine.find_language(at, bytes.length);
    engine.release(at);
    return x;
}
