import type { Hyphenator, TextOptions } from './index.js';

/** How `wrap` sets text: the tool's `--width` options, lengths in columns. */
export interface WrapOptions extends Omit<TextOptions, 'separator'> {
    /** Whose running-text rules hyphenate the words; without one, none is hyphenated. */
    hyphenator?: Hyphenator;
    /** Break words at their hyphenation points (default true, with a hyphenator). */
    hyphenate?: boolean;
    /** Spaces stretch to fill every line but a paragraph's last (default false). */
    justify?: boolean;
    /** TeX's parameters (tolerance 10000 here; the others as plain TeX's). */
    tolerance?: number;
    pretolerance?: number;
    hyphenPenalty?: number;
    exHyphenPenalty?: number;
    linePenalty?: number;
    adjDemerits?: number;
    doubleHyphenDemerits?: number;
    finalHyphenDemerits?: number;
    looseness?: number;
    /** In columns, rounded down to whole units of 1/65,536. */
    emergencyStretch?: number;
    /** Between words: one column, with no stretch when ragged and one column when justified. */
    space?: number;
    stretch?: number;
    shrink?: number;
    /** The stretch at each line's end: 4 columns when ragged, none when justified. */
    rightSkip?: number;
    /** Cut a word wider than the line (default false: it stands alone). */
    breakLongWords?: boolean;
    /** Break after explicit hyphens and dashes (default true). */
    breakOnHyphens?: boolean;
}

/** `wrap`'s lines, and where each ends in the text (in code units). */
export interface WrapResult {
    lines: string[];
    breaks: number[];
}

/** `text` set in lines of `width` columns, as `hyphenate --width` sets it (needs linebreak). */
export function wrap(text: string, width: number, options?: WrapOptions): string[];

/** `wrap`'s lines with their ends in the text. */
export function wrapText(text: string, width: number, options?: WrapOptions): WrapResult;
