import type { Hyphenator } from '../index.js';

/** The options of the `hyphen` package. */
export interface HyphenOptions {
    /** Put at each break; default U+00AD. */
    hyphenChar?: string;
    /** Words of fewer characters are left alone; default 5. */
    minWordLength?: number;
    /** Words written with "-" at their breaks, over the rules. */
    exceptions?: string[];
    /** Log each call's size and time. */
    debug?: boolean;
}

export type HyphenateSync = (text: string, options?: HyphenOptions) => string;
export type Hyphenate = (text: string, options?: HyphenOptions) => Promise<string>;

/** A hyphenation function over a Hyphenator, as `hyphen`'s createHyphenator makes one. */
export function createHyphenator(hyphenator: Hyphenator, options: HyphenOptions & { async: true; html?: boolean }): Hyphenate;
export function createHyphenator(hyphenator: Hyphenator, options?: HyphenOptions & { async?: false; html?: boolean }): HyphenateSync;
export default createHyphenator;

/** The functions of one language's module. */
export function languageModule(language: string): Promise<{
    hyphenate: Hyphenate;
    hyphenateHTML: Hyphenate;
    hyphenateHTMLSync: HyphenateSync;
    hyphenateSync: HyphenateSync;
    patterns: Hyphenator;
}>;
