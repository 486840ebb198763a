// HTML in Node: the page read by parse5 (the HTML5 parser of Node's
// ecosystem, with source positions), its text hyphenated by the engine with
// the rules of `hyphenate --html`, and separators added to the page as it
// was: every other character stays as it stands.
//
//     import { hyphenateHtml } from 'text-hyphenation/html';
//     const { document } = await hyphenateHtml('<p lang="de">Silbentrennung</p>');
import { encode, engineOf, put, utf8At } from './lib/engine.mjs';
import { Events, byteOffsets, walk, withSeparators } from './lib/walk.mjs';
import { init, load } from './index.mjs';

const XHTML = 'http://www.w3.org/1999/xhtml';
// Where markup starts in the data of a page: a tag, a comment, a doctype.
const TAG = /<[A-Za-z/!?]/;

let parse5;
async function parser() {
    try {
        parse5 ??= await import('parse5');
    } catch {
        throw new Error('hyphenateHtml needs the parse5 package: npm install parse5');
    }
    return parse5;
}

// The attribute `name` of an element, or undefined.
const attribute = (node, name) => node.attrs?.find((a) => a.name === name)?.value;

function* children(node) {
    yield* node.childNodes ?? [];
    if (node.content) yield* node.content.childNodes;  // a template's
}

// parse5's tree in document order as events; `map` takes its offsets (in
// `parsed`) to bytes.
function eventsOf(tree, parsed, map) {
    const events = new Events();
    const stack = [children(tree)];
    while (stack.length > 0) {
        const next = stack[stack.length - 1].next();
        if (next.done) {
            stack.pop();
            if (stack.length > 0) events.close();
            continue;
        }
        const node = next.value;
        if (node.nodeName === '#text') {
            const where = node.sourceCodeLocation;
            if (!where) {
                events.boundary();
                continue;
            }
            const source = parsed.slice(where.startOffset, where.endOffset);
            if (!TAG.test(source)) {
                events.text(map[where.startOffset], map[where.endOffset], node.value);
                continue;
            }
            // Text that the parser joined across markup (text moved out of
            // a table joins the text before it): each run between the tags
            // on its own, read from its source alone.
            const tag = new RegExp(TAG.source + '[^>]*>?', 'g');
            let from = where.startOffset;
            for (const m of source.matchAll(tag)) {
                const at = where.startOffset + m.index;
                if (at > from) events.text(map[from], map[at]);
                from = at + m[0].length;
            }
            if (where.endOffset > from) events.text(map[from], map[where.endOffset]);
        } else if (node.tagName !== undefined) {
            events.open(node.tagName, node.namespaceURI !== XHTML,
                        attribute(node, 'xml:lang') ?? attribute(node, 'lang'),
                        attribute(node, 'class'));
            stack.push(children(node));
        }
    }
    return events;
}

/**
 * `html` with separators in its text, by the rules of `hyphenate --html`:
 * script, style, pre, code, kbd, samp, var, textarea, svg, math, title (and
 * the other raw and foreign elements) left alone, and every element of a
 * skip class or a code class; each text in the language of its nearest
 * `xml:lang` or `lang`, loading each language the page names; character
 * references read as the characters they stand for, never cut. Every page
 * is read by the HTML5 rules (XHTML too). Options: the running-text options
 * of `hyphenateText`, and `language` (of text outside every lang attribute;
 * default none), `skipClasses` (default ['donthyphenate']), `codeClasses`
 * (default true), `leftMin`, `rightMin` (over every language's), `data` (as
 * for `load`).
 *
 * Gives { document, unknownLanguages, textWithoutLanguage }.
 */
export async function hyphenateHtml(html, options = {}) {
    html = String(html);
    const { parse } = await parser();
    await init(options);
    const engine = engineOf();

    // The page as the engine reads it: UTF-8, deep nesting blanked.
    let bytes = encode(html);
    const map = byteOffsets(html);
    let parsed = html;
    let parsedMap = map;
    const at = put(bytes);
    const flat = engine.html_flatten(at, bytes.length);
    if (flat !== 0) {
        parsed = utf8At(flat, bytes.length);
        parsedMap = byteOffsets(parsed);
        bytes = encode(parsed);
    }
    engine.release(at);
    const tree = parse(parsed, { sourceCodeLocationInfo: true });
    const { breaks, ...rest } = await walk(bytes, eventsOf(tree, parsed, parsedMap), options, load);

    // The separators, at the code units where the breaks' bytes begin.
    return { document: withSeparators(html, map, breaks, options.separator ?? '\u00AD'), ...rest };
}
