/** Loads the WebAssembly engine; `load` calls it. */
export function init(options?: { wasm?: URL | Uint8Array }): Promise<void>;

/** The options of running text. */
export interface TextOptions {
    /** Text put at each break; default U+00AD. */
    separator?: string;
    /** Words of fewer characters are left alone; default 0. */
    minWordLength?: number;
    /** Which words with capitals are hyphenated; default 'all'. */
    casePolicy?: 'all' | 'skip-all-caps' | 'skip-capitalised';
    /** Leave URLs, e-mail addresses, paths, identifiers alone; each default true. */
    skipUrls?: boolean;
    skipEmails?: boolean;
    skipPaths?: boolean;
    skipIdentifiers?: boolean;
}

/** The rules of one language, or of one's own. Every call is synchronous. */
export class Hyphenator {
    /** Rules from the texts (or UTF-8 bytes) of a character, a pattern and an exception file. */
    constructor(rules: {
        characters: string | Uint8Array;
        patterns: string | Uint8Array;
        exceptions?: string | Uint8Array;
        leftMin: number;
        rightMin: number;
    });
    /** The break positions of `word`: code-unit offsets, ascending. */
    positions(word: string): number[];
    /** `word` cut into the pieces between which a hyphen may go. */
    hyphenate(word: string): string[];
    /** `word` with `separator` at every break (default U+00AD). */
    hyphenated(word: string, separator?: string): string;
    /** Running text with separators in its words, by the library's rules. */
    hyphenateText(text: string, options?: TextOptions): string;
}

/** The hyphenator of a language (BCP 47 tag, affix, ISO 639 code, English or native name). */
export function load(language: string, options?: { wasm?: URL | Uint8Array; data?: URL }): Promise<Hyphenator>;
