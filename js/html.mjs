// HTML in Node: the page read by parse5 (the HTML5 parser of Node's
// ecosystem, with source positions), its text hyphenated by the engine with
// the rules of `hyphenate --html`, and separators added to the page as it
// was: every other character stays as it stands.
//
//     import { hyphenateHtml } from 'text-hyphenation/html';
//     const { document } = await hyphenateHtml('<p lang="de">Silbentrennung</p>');
import { encode, engineOf, failure, languageIndex, put, rulesOf, textArguments, utf8At }
    from './lib/engine.mjs';
import { init, load } from './index.mjs';

const XHTML = 'http://www.w3.org/1999/xhtml';
// Where markup starts in the data of a page: a tag, a comment, a doctype.
const TAG = /<[A-Za-z\/!?]/;

let parse5;
async function parser() {
    try {
        parse5 ??= await import('parse5');
    } catch {
        throw new Error('hyphenateHtml needs the parse5 package: npm install parse5');
    }
    return parse5;
}

// For each code unit of `text`, where its UTF-8 bytes begin (and one past
// the end): the map from parse5's offsets to the engine's.
function byteOffsets(text) {
    const map = new Uint32Array(text.length + 1);
    let at = 0;
    for (let i = 0; i < text.length; i++) {
        map[i] = at;
        const c = text.charCodeAt(i);
        if (c < 0x80) at += 1;
        else if (c < 0x800) at += 2;
        else if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.length &&
                 (text.charCodeAt(i + 1) & 0xFC00) === 0xDC00) {
            map[++i] = at;  // inside the pair: never an offset of parse5's
            at += 4;
        } else at += 3;  // a lone surrogate is written as U+FFFD
    }
    map[text.length] = at;
    return map;
}

// The attribute `name` of an element, or undefined.
const attribute = (node, name) => node.attrs?.find((a) => a.name === name)?.value;

function* children(node) {
    yield* node.childNodes ?? [];
    if (node.content) yield* node.content.childNodes;  // a template's
}

// The tree in document order as the engine's events, and the texts they
// point at.
function events(tree, parsed, map) {
    const words = [];
    const strings = [];
    let stringsLength = 0;
    const string = (text) => {
        const bytes = encode(text);
        strings.push(bytes);
        stringsLength += bytes.length;
        return [stringsLength - bytes.length, bytes.length];
    };
    const langs = new Set();
    const stack = [children(tree)];
    while (stack.length > 0) {
        const next = stack[stack.length - 1].next();
        if (next.done) {
            stack.pop();
            if (stack.length > 0) words.push(2);
            continue;
        }
        const node = next.value;
        if (node.nodeName === '#text') {
            const where = node.sourceCodeLocation;
            if (!where) {
                words.push(4);
                continue;
            }
            const source = parsed.slice(where.startOffset, where.endOffset);
            if (!TAG.test(source)) {
                words.push(3, map[where.startOffset], map[where.endOffset], ...string(node.value));
                continue;
            }
            // Text that the parser joined across markup (text moved out of
            // a table joins the text before it): each run between the tags
            // on its own, read from its source alone.
            const tag = new RegExp(TAG.source + '[^>]*>?', 'g');
            let from = where.startOffset;
            for (const m of source.matchAll(tag)) {
                const at = where.startOffset + m.index;
                if (at > from) words.push(3, map[from], map[at], 0, 0);
                from = at + m[0].length;
            }
            if (where.endOffset > from) words.push(3, map[from], map[where.endOffset], 0, 0);
        } else if (node.tagName !== undefined) {
            const lang = attribute(node, 'xml:lang') ?? attribute(node, 'lang');
            if (lang !== undefined) langs.add(lang);
            const [nameAt, nameLength] = string(node.tagName);
            const [langAt, langLength] = lang === undefined ? [0, 0xFFFFFFFF] : string(lang);
            words.push(1, nameAt, nameLength, node.namespaceURI === XHTML ? 0 : 1, langAt,
                       langLength, ...string(attribute(node, 'class') ?? ''));
            stack.push(children(node));
        }
    }
    const bytes = new Uint8Array(stringsLength);
    let at = 0;
    for (const s of strings) {
        bytes.set(s, at);
        at += s.length;
    }
    return { words: Uint32Array.from(words), strings: bytes, langs };
}

// ASCII white space around a language tag, as the tool trims it.
const trim = (tag) => tag.replace(/^[\t\n\f\r ]+|[\t\n\f\r ]+$/g, '');

/**
 * `html` with separators in its text, by the rules of `hyphenate --html`:
 * script, style, pre, code, kbd, samp, var, textarea, svg, math, title (and
 * the other raw and foreign elements) left alone, and every element of a
 * skip class or a code class; each text in the language of its nearest
 * `xml:lang` or `lang`, loading each language the page names; character
 * references read as the characters they stand for, never cut. Options: the
 * running-text options of `hyphenateText`, and `language` (of text outside
 * every lang attribute; default none), `skipClasses` (default
 * ['donthyphenate']), `codeClasses` (default true), `leftMin`, `rightMin`
 * (over every language's), `data` (as for `load`).
 *
 * Gives { document, unknownLanguages, textWithoutLanguage }.
 */
export async function hyphenateHtml(html, options = {}) {
    html = String(html);
    const { parse } = await parser();
    await init(options);
    const engine = engineOf();
    const text = textArguments(options);

    // The page as the engine reads it: UTF-8, deep nesting blanked.
    const bytes = encode(html);
    const map = byteOffsets(html);
    let parsed = html;
    let parsedMap = map;
    let document = put(bytes);
    try {
        const flat = engine.html_flatten(document, bytes.length);
        if (flat !== 0) {
            parsed = utf8At(flat, bytes.length);
            parsedMap = byteOffsets(parsed);
            engine.release(document);
            document = put(encode(parsed));
        }
        const tree = parse(parsed, { sourceCodeLocationInfo: true });
        const { words, strings, langs } = events(tree, parsed, parsedMap);

        // Every language the page names, loaded.
        const named = [...langs].map(trim).filter((t) => t !== '');
        if (options.language !== undefined) named.push(String(options.language));
        let language = -1;
        for (const tag of new Set(named)) {
            const x = languageIndex(tag);
            if (x < 0) continue;
            const h = await load(tag, options);
            engine.html_rules(x, rulesOf.get(h));
        }
        if (options.language !== undefined) {
            language = languageIndex(options.language);
            if (language < 0) throw new Error(`unknown language '${options.language}'`);
        }

        const skip = encode((options.skipClasses ?? ['donthyphenate']).map((c) => `${c}\0`).join(''));
        const flags = (options.codeClasses !== false ? 1 : 0) |
                      (options.leftMin !== undefined ? 2 : 0) | (options.rightMin !== undefined ? 4 : 0);
        const at = [words, strings, skip, text.separator].map((b) =>
            put(new Uint8Array(b.buffer, b.byteOffset, b.byteLength)));
        let breaks;
        try {
            breaks = engine.html_walk(document, bytes.length, at[0], words.length, at[1],
                                      strings.length, language, at[2], skip.length, at[3],
                                      text.separator.length, text.minWordLength, text.policy,
                                      text.skips, flags, options.leftMin ?? 0, options.rightMin ?? 0);
        } finally {
            at.forEach((p) => engine.release(p));
        }
        if (breaks === 0) throw failure();
        const offsets = new Uint32Array(engine.memory.buffer, breaks, engine.result_length()).slice();
        const unknown = engine.html_unknown();
        const unknownLanguages = utf8At(unknown, engine.result_length()).split('\0').slice(0, -1);
        const textWithoutLanguage = engine.html_without_language() !== 0;

        // The separators, at the code units where the breaks' bytes begin.
        const separator = options.separator ?? '\u00AD';
        let out = '';
        let from = 0;
        let unit = 0;
        for (const b of offsets) {
            while (map[unit] < b) unit++;
            out += html.slice(from, unit) + separator;
            from = unit;
        }
        return { document: out + html.slice(from), unknownLanguages, textWithoutLanguage };
    } finally {
        engine.release(document);
    }
}
