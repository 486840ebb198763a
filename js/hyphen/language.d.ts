import type { Hyphenator } from '../index.js';
import type { Hyphenate, HyphenateSync } from './index.js';

export const hyphenate: Hyphenate;
export const hyphenateHTML: Hyphenate;
export const hyphenateHTMLSync: HyphenateSync;
export const hyphenateSync: HyphenateSync;
export const patterns: Hyphenator;
declare const language: { hyphenate: Hyphenate; hyphenateHTML: Hyphenate; hyphenateHTMLSync: HyphenateSync; hyphenateSync: HyphenateSync; patterns: Hyphenator };
export default language;
