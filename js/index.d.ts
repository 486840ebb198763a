/** Loads the WebAssembly engine once; `load` calls it. */
export function init(options?: { wasm?: URL | Uint8Array }): Promise<void>;

/** The options of running text. */
export interface TextOptions {
    /** Text put at each break; default U+00AD SOFT HYPHEN. */
    separator?: string;
    /** Words of fewer characters are left alone; default 0. */
    minWordLength?: number;
    /** Which words with capitals are hyphenated; default 'all'. */
    casePolicy?: 'all' | 'skip-all-caps' | 'skip-capitalised';
    /** Leave URLs alone; default true. */
    skipUrls?: boolean;
    /** Leave e-mail addresses alone; default true. */
    skipEmails?: boolean;
    /** Leave file paths alone; default true. */
    skipPaths?: boolean;
    /** Leave identifiers (digits, underscores, camelCase) alone; default true. */
    skipIdentifiers?: boolean;
}

/** Where languages are loaded from. */
export interface LoadOptions {
    /** The engine's URL or bytes; default texthyphenation.wasm beside this module. */
    wasm?: URL | Uint8Array;
    /** The folder of the hyph-<affix>.pack.gz files; default this package's data folder. */
    data?: URL | string;
}

/** The options of HTML and of elements. */
export interface HtmlOptions extends TextOptions, LoadOptions {
    /** The language of text outside every lang attribute; default none (left alone). */
    language?: string;
    /** Elements of these classes are left alone; default ['donthyphenate']. */
    skipClasses?: string[];
    /** Leave the code-like classes of documentation generators alone; default true. */
    codeClasses?: boolean;
    /** Replace every language's least number of characters before the first break. */
    leftMin?: number;
    /** Replace every language's least number of characters after the last break. */
    rightMin?: number;
}

/** What a page's hyphenation could not do. */
export interface HtmlReport {
    /** Each lang value that names no rules, once, in order of appearance. */
    unknownLanguages: string[];
    /** Whether some text had no language (no attribute and no default). */
    textWithoutLanguage: boolean;
}

/** One pattern that matched the framed word "." + key + ".". */
export interface PatternMatch {
    pattern: string;
    start: number;
    scores: number[];
    everyPosition: boolean;
}

/** One boundary of the word: boundary j has j characters in front of it. */
export interface BoundaryExplanation {
    position: number;
    score: number | null;
    matches: number[];
    masked: boolean;
    breaks: boolean;
}

/** Everything that decided one word's pieces; positions count characters. */
export interface Explanation {
    word: string;
    key: string;
    leftMin: number;
    rightMin: number;
    shortWord: boolean;
    fromException: boolean;
    exceptionEntry: string;
    raw: number[];
    matches: PatternMatch[];
    boundaries: BoundaryExplanation[];
    pieces: string[];
    /** The readable account, as `hyphenate --explain` prints it. */
    report: string;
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
    /** Rules from the bytes of a packed rules file (inflated); throws on damaged bytes. */
    static unpack(bytes: Uint8Array): Hyphenator;
    /** The licence of the rules (empty for rules of one's own). */
    readonly licence: string;
    /** The break positions of `word`: code-unit offsets, ascending. */
    positions(word: string): number[];
    /** `word` cut into the pieces between which a hyphen may go. */
    hyphenate(word: string): string[];
    /** `word` with `separator` at every break (default U+00AD). */
    hyphenated(word: string, separator?: string): string;
    /** Why `word` breaks where it does. */
    explain(word: string): Explanation;
    /** Running text with separators in its words, by the library's rules. */
    hyphenateText(text: string, options?: TextOptions): string;
}

/** The hyphenator of a language (BCP 47 tag, affix, ISO 639 code, English or native name). */
export function load(language: string, options?: LoadOptions): Promise<Hyphenator>;

/** The affix of the language that `language` names, or undefined. */
export function findLanguage(language: string): string | undefined;

/** `findLanguage`, throwing for a name it does not know. */
export function languageAffix(language: string): string;

/** Browsers: hyphenates the text nodes under `root` in place, each in its `lang`. */
export function hyphenateElement(root: Element, options?: HtmlOptions): Promise<HtmlReport>;

/** One column of monospace text in TeX's scaled points (65,536). */
export const COLUMN: number;
/** A glue's order: finite, or one of TeX's infinities. */
export type GlueOrder = 'normal' | 'fil' | 'fill' | 'filll' | 0 | 1 | 2 | 3;
/** A glue's sizes, as TeX's \skip parameters. */
export interface Glue {
    width?: number;
    stretch?: number;
    shrink?: number;
    stretchOrder?: GlueOrder;
    shrinkOrder?: GlueOrder;
}
/** An item of a paragraph, widths in scaled points. */
export type Item =
    | { type: 'box'; width: number }
    | ({ type: 'glue' } & Glue)
    | { type: 'penalty'; value: number; width?: number; flagged?: boolean; automatic?: boolean };
/** Plain TeX's parameters of the line breaker (TeX's defaults where left out). */
export interface BreakOptions {
    hsize?: number;
    tolerance?: number;
    pretolerance?: number;
    linePenalty?: number;
    adjDemerits?: number;
    doubleHyphenDemerits?: number;
    finalHyphenDemerits?: number;
    emergencyStretch?: number;
    looseness?: number;
    hangIndent?: number;
    hangAfter?: number;
    parShape?: { indent: number; width: number }[];
    leftSkip?: Glue;
    rightSkip?: Glue;
    parFillSkip?: Glue;
}
/** Where a paragraph breaks, as the C++ breakLines gives it. */
export interface BreakResult {
    pass: number;
    demerits: number;
    looseness: number;
    lines: { start: number; end: number; indent: number; width: number; hyphenated: boolean }[];
}
/** The breaks that TeX chooses for `items`; the engine must be ready (`init` or `load`). */
export function breakLines(items: Item[], options?: BreakOptions): BreakResult;
