// How often the drop-in agrees with the real `hyphen` package, word by
// word, over the languages that both have and that have word lists here, and
// why the others differ:
//     node bench/js/hyphen-agreement.mjs
// Word lists: bench/compare's (wamerican, wngerman, hunspell-hu) where
// installed, and tests/data/words.
import { createRequire } from 'node:module';
import { existsSync, readFileSync, readdirSync } from 'node:fs';

const js = new URL('../../js/', import.meta.url);
const require = createRequire(new URL('package.json', js));
const { load } = await import(new URL('index.mjs', js));
const names = JSON.parse(readFileSync(new URL('hyphen/languages.json', js), 'utf8'));

const read = (file, skip = 0) => (existsSync(file)
    ? readFileSync(file, 'utf8').split('\n').slice(skip).map((w) => w.split('/')[0].trim())
        .filter((w) => /^[\p{L}\p{M}]+$/u.test(w))
    : []);
const lists = {
    'en-us': read('/usr/share/dict/american-english'),
    'de-1996': read('/usr/share/dict/ngerman'),
    hu: read('/usr/share/hunspell/hu_HU.dic', 1),
};
const words = new URL('../../tests/data/words/', import.meta.url);
for (const f of readdirSync(words)) {
    const language = f.replace(/\.txt$/, '');
    if (!lists[language]?.length) lists[language] = read(new URL(f, words));
}
const hyphenName = Object.fromEntries(Object.entries(names).map(([n, l]) => [l, n]).reverse());

const notes = [];
console.log('| language | words | agree | capitals | minimums | patterns |');
console.log('|---|---:|---:|---:|---:|---:|');
for (const [language, list] of Object.entries(lists)) {
    if (list.length === 0 || !hyphenName[language]) continue;
    const peer = require(`hyphen/${hyphenName[language]}`);
    const h = await load(language);
    let agree = 0;
    const why = { capitals: 0, minimums: 0, patterns: 0 };
    const examples = { capitals: [], minimums: [], patterns: [] };
    const pointsOf = (s) => {
        const out = [];
        let at = 0;
        for (const part of s.split('-').slice(0, -1)) out.push((at += part.length));
        return out;
    };
    for (const w of list) {
        const theirs = peer.hyphenateSync(w, { hyphenChar: '-', minWordLength: 1 });
        const mine = h.hyphenated(w, '-');
        if (theirs === mine) {
            agree++;
            continue;
        }
        // Capitals: the same once lower-cased; minimums: every break of
        // theirs is an odd score of these patterns (or the word is too short
        // for these minimums to look it up), only masked or not; else the
        // patterns differ.
        let kind = 'patterns';
        if (h.hyphenated(w.toLowerCase(), '-') === theirs.toLowerCase()) kind = 'capitals';
        else {
            const e = h.explain(w);
            const odd = new Set(e.boundaries.filter((b) => b.score !== null && b.score % 2 === 1)
                .map((b) => b.position));
            if (e.shortWord || pointsOf(theirs).every((p) => odd.has(p))) kind = 'minimums';
        }
        why[kind]++;
        if (examples[kind].length < 3) examples[kind].push(`${mine} / ${theirs}`);
    }
    const pct = (n) => `${((100 * n) / list.length).toFixed(2)}%`;
    console.log(`| ${language} (hyphen/${hyphenName[language]}) | ${list.length} | ${pct(agree)} | ${pct(why.capitals)} | ${pct(why.minimums)} | ${pct(why.patterns)} |`);
    for (const [kind, e] of Object.entries(examples))
        if (e.length) notes.push(`${language}, ${kind} (ours / hyphen): ${e.join(', ')}`);
}
console.log('');
for (const n of notes) console.log(n);
