import type { HtmlOptions, HtmlReport } from './index.js';

/** Node: `html` with separators in its text, by the rules of `hyphenate --html` (needs parse5). */
export function hyphenateHtml(html: string, options?: HtmlOptions): Promise<HtmlReport & { document: string }>;
