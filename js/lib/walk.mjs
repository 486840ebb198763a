// The engine's walk over a document that a reader outside has read (parse5
// in Node, the DOM in browsers): the reader gives the tree as events, the
// walk gives each text its language, leaves the locked elements and the
// skip classes alone, and finds the breaks. Internal to the package.
import { encode, engineOf, failure, languageIndex, put, rulesOf, textArguments, utf8At }
    from './engine.mjs';

/** The tree of a document as the engine's events, and the texts they point at. */
export class Events {
    words = [];
    #strings = [];
    #length = 0;
    /** The lang values met, trimmed. */
    langs = new Set();

    #string(text) {
        const bytes = encode(text);
        this.#strings.push(bytes);
        this.#length += bytes.length;
        return [this.#length - bytes.length, bytes.length];
    }
    /** An element starts; `lang` is its xml:lang or lang value, or undefined. */
    open(name, foreign, lang, classes) {
        const [nameAt, nameLength] = this.#string(name);
        let langAt = 0;
        let langLength = 0xFFFFFFFF;
        if (lang !== undefined) {
            [langAt, langLength] = this.#string(lang);
            const tag = lang.replace(/^[\t\n\f\r ]+|[\t\n\f\r ]+$/g, '');
            if (tag !== '') this.langs.add(tag);
        }
        this.words.push(1, nameAt, nameLength, foreign ? 1 : 0, langAt, langLength,
                        ...this.#string(classes ?? ''));
    }
    /** The innermost element ends. */
    close() {
        this.words.push(2);
    }
    /** A text node at bytes `start` to `end` of the document; `decoded`: what it says. */
    text(start, end, decoded) {
        if (decoded === undefined) this.words.push(3, start, end, 0, 0);
        else this.words.push(3, start, end, ...this.#string(decoded));
    }
    /** Text that is not handed on: a word ends. */
    boundary() {
        this.words.push(4);
    }
    /** The texts, as one run of bytes. */
    strings() {
        const bytes = new Uint8Array(this.#length);
        let at = 0;
        for (const s of this.#strings) {
            bytes.set(s, at);
            at += s.length;
        }
        return bytes;
    }
}

/**
 * The breaks of `document` (UTF-8 bytes) as byte offsets, with the
 * languages the page names already loaded by `load`: the HTML options of the
 * package (`language`, `skipClasses`, `codeClasses`, `leftMin`, `rightMin`
 * and those of running text). Gives { breaks, unknownLanguages,
 * textWithoutLanguage }.
 */
export async function walk(document, events, options, load) {
    const engine = engineOf();
    const text = textArguments(options);
    const named = [...events.langs];
    if (options.language !== undefined) named.push(String(options.language));
    for (const tag of new Set(named)) {
        const x = languageIndex(tag);
        if (x >= 0) engine.html_rules(x, rulesOf.get(await load(tag, options)));
    }
    let language = -1;
    if (options.language !== undefined) {
        language = languageIndex(options.language);
        if (language < 0) throw new Error(`unknown language '${options.language}'`);
    }
    const words = Uint32Array.from(events.words);
    const strings = events.strings();
    const skip = encode((options.skipClasses ?? ['donthyphenate']).map((c) => `${c}\0`).join(''));
    const flags = (options.codeClasses !== false ? 1 : 0) | (options.leftMin !== undefined ? 2 : 0) |
                  (options.rightMin !== undefined ? 4 : 0);
    const at = [document, words, strings, skip, text.separator].map((b) =>
        put(new Uint8Array(b.buffer, b.byteOffset, b.byteLength)));
    try {
        const result = engine.html_walk(at[0], document.length, at[1], words.length, at[2],
                                        strings.length, language, at[3], skip.length, at[4],
                                        text.separator.length, text.minWordLength, text.policy,
                                        text.skips, flags, options.leftMin ?? 0,
                                        options.rightMin ?? 0);
        if (result === 0) throw failure();
        const breaks = new Uint32Array(engine.memory.buffer, result, engine.result_length()).slice();
        const unknown = engine.html_unknown();
        return {
            breaks,
            unknownLanguages: utf8At(unknown, engine.result_length()).split('\0').slice(0, -1),
            textWithoutLanguage: engine.html_without_language() !== 0,
        };
    } finally {
        at.forEach((p) => engine.release(p));
    }
}

/**
 * `text` with `separator` at the breaks `breaks[first..last)`, byte offsets
 * of the engine's that `offset` puts at the start of `text`; `map` is
 * `byteOffsets(text)`.
 */
export function withSeparators(text, map, breaks, separator, offset = 0, first = 0,
                               last = breaks.length) {
    let out = '';
    let from = 0;
    let unit = 0;
    for (let b = first; b < last; b++) {
        while (offset + map[unit] < breaks[b]) unit++;
        out += text.slice(from, unit) + separator;
        from = unit;
    }
    return out + text.slice(from);
}

/**
 * For each code unit of `text`, where its UTF-8 bytes begin, and one past
 * the end: the map from a string's offsets to the engine's.
 */
export function byteOffsets(text) {
    const map = new Uint32Array(text.length + 1);
    let at = 0;
    for (let i = 0; i < text.length; i++) {
        map[i] = at;
        const c = text.charCodeAt(i);
        if (c < 0x80) at += 1;
        else if (c < 0x800) at += 2;
        else if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.length &&
                 (text.charCodeAt(i + 1) & 0xFC00) === 0xDC00) {
            map[++i] = at;  // inside the pair: never an offset of a break
            at += 4;
        } else at += 3;  // a lone surrogate is written as U+FFFD
    }
    map[text.length] = at;
    return map;
}
