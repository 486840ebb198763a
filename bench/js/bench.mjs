// The JavaScript package against its peers in Node: one word per call
// through each public interface, running text, loading a language, and the
// bytes a page downloads. Run it on one core:
//
//     taskset -c 2 node bench/js/bench.mjs     # ROUNDS=5, after bash js/build-wasm.sh
//
// Needs the peers as the package's development dependencies (cd js && npm
// ci) and the word lists of bench/compare: /usr/share/dict/american-english
// (wamerican), /usr/share/dict/ngerman (wngerman), hu_HU.dic (hunspell-hu),
// and prose from debian-reference-en.
import { createRequire } from 'node:module';
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { gunzipSync, gzipSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { spawnSync } from 'node:child_process';

const js = new URL('../../js/', import.meta.url);
const require = createRequire(new URL('package.json', js));
const { Hyphenator, init, load } = await import(new URL('index.mjs', js));
const hyphenopoly = (await import(require.resolve('hyphenopoly'))).default;
const Hypher = require('hypher');

const ROUNDS = Number(process.env.ROUNDS ?? 5);
const gz = (bytes) => gzipSync(bytes, { level: 9 }).length;
const kb = (n) => (n / 1000).toFixed(1);
const now = () => process.hrtime.bigint();
const ms = (a, b) => Number(b - a) / 1e6;

function words(file, filter = (w) => !w.includes("'")) {
    if (!existsSync(file)) return [];
    return readFileSync(file, 'utf8').split('\n').map((w) => w.split('/')[0].trim()).filter((w) => w && filter(w));
}
const lists = {
    'en-us': words('/usr/share/dict/american-english'),
    'de-1996': words('/usr/share/dict/ngerman'),
    hu: words('/usr/share/hunspell/hu_HU.dic').slice(1),
};

// The peers: each one's word function, text function and load.
const hyphenopolyLoad = async (language) => {
    const h = hyphenopoly.config({
        hyphen: '\u00AD',
        minWordLength: 1,
        loader: async (file, patDir) => readFileSync(new URL(file, patDir)),
        require: [language],
    });
    return h.get(language);
};
const hypherPatterns = { 'en-us': 'hyphenation.en-us', 'de-1996': 'hyphenation.de' };

async function best(f) {
    let b = Infinity;
    for (let r = 0; r < ROUNDS; r++) b = Math.min(b, await f());
    return b;
}

await init();
const rows = [];
const row = (...cells) => rows.push(cells);

// Loading a language, each time in a fresh process.
const loadTime = (library, language) => {
    let b = Infinity;
    for (let r = 0; r < ROUNDS; r++) {
        const out = spawnSync(process.execPath, [fileURLToPath(new URL('load.mjs', import.meta.url)), library, language]);
        b = Math.min(b, Number(out.stdout.toString()));
    }
    return b.toFixed(2);
};
const ours = {};
const peersOf = {};
for (const [language, peerLanguage, hyphenName] of [['en-us', 'en-us', 'en-us'], ['de-1996', 'de', 'de-1996']]) {
    row(`load ${language}, engine started (ms)`, loadTime('ours-warm', language), '', '', '');
    row(`load ${language}, with the engine (ms)`, loadTime('ours', language),
        loadTime('hyphenopoly', peerLanguage), loadTime('hyphen', hyphenName), '');
    ours[language] = await load(language);
    peersOf[language] = {
        hyphenopoly: await hyphenopolyLoad(peerLanguage),
        hyphen: require(`hyphen/${hyphenName}`),
        hypher: new Hypher(require(hypherPatterns[language])),
    };
}

// One word per call, every word of the list, best round.
for (const language of ['en-us', 'de-1996']) {
    const list = lists[language];
    if (list.length === 0) continue;
    const h = ours[language];
    const p = peersOf[language];
    const perWord = (f) => best(async () => {
        const t = now();
        for (const w of list) f(w);
        return Number(now() - t) / list.length;
    });
    // Each its best of ROUNDS consecutive rounds: a hyphenated string (ours,
    // Hyphenopoly, hyphen) or pieces (ours, hypher).
    const o = await perWord((w) => h.hyphenated(w));
    const hp = await perWord((w) => p.hyphenopoly(w));
    const hy = await perWord((w) => p.hyphen.hyphenateSync(w));
    const op = await perWord((w) => h.hyphenate(w));
    const hr = await perWord((w) => p.hypher.hyphenate(w));
    row(`${language}, ${list.length} words, hyphenated string (ns/word)`, o.toFixed(0), hp.toFixed(0), hy.toFixed(0), '');
    row(`${language}, ${list.length} words, pieces (ns/word)`, op.toFixed(0), '', '', hr.toFixed(0));
}

// Running text: a few MB of English prose.
const prosePath = '/usr/share/debian-reference/debian-reference.en.txt.gz';
if (existsSync(prosePath)) {
    let prose = '';
    for (let i = 0; i < 3; i++) prose += gunzipSync(readFileSync(prosePath)).toString('utf8');
    for (const f of readdirSync('/usr/share/common-licenses')) {
        try { prose += readFileSync(`/usr/share/common-licenses/${f}`, 'utf8'); } catch {}
    }
    const h = ours['en-us'];
    const p = peersOf['en-us'];
    const text = (f) => best(async () => {
        const t = now();
        f(prose);
        return ms(t, now());
    });
    const mb = (prose.length / 1e6).toFixed(1);
    row(`en-us text, ${mb} M characters (ms)`, (await text((s) => h.hyphenateText(s))).toFixed(0),
        (await text((s) => p.hyphenopoly(s))).toFixed(0), (await text((s) => p.hyphen.hyphenateSync(s))).toFixed(0), '');
}

console.log('| | text-hyphenation | Hyphenopoly | hyphen | hypher |');
console.log('|---|---:|---:|---:|---:|');
for (const r of rows) console.log(`| ${r.join(' | ')} |`);

// What a page downloads, gzip -9.
const hyphenopolyDir = new URL('patterns/', new URL('.', `file://${require.resolve('hyphenopoly')}`));
const hyphenDir = new URL('patterns/', `file://${require.resolve('hyphen/package.json').replace('package.json', '')}`);
const size = (url) => (existsSync(url) ? gz(readFileSync(url)) : undefined);
console.log('\n| file (KB after gzip -9) | text-hyphenation | Hyphenopoly | hyphen |');
console.log('|---|---:|---:|---:|');
for (const [language, hp, hy] of [['en-us', 'en-us', 'en-us'], ['de-1996', 'de', 'de-1996'], ['hu', 'hu', 'hu'], ['fr', 'fr', 'fr']]) {
    const o = size(new URL(`data/hyph-${language}.pack.gz`, js));
    const h = size(new URL(`${hp}.wasm`, hyphenopolyDir));
    const y = size(new URL(`${hy}.js`, hyphenDir));
    console.log(`| ${language} | ${kb(o)} | ${h ? kb(h) : '-'} | ${y ? kb(y) : '-'} |`);
}
const glue = ['index.mjs', 'lib/engine.mjs', 'lib/walk.mjs'].map((f) => readFileSync(new URL(f, js)));
const wasm = readFileSync(new URL('texthyphenation.wasm', js));
const hyEngine = ['Hyphenopoly.js', 'hyphenopoly.module.js'].map((f) => new URL(f, new URL('.', `file://${require.resolve('hyphenopoly')}`)));
console.log(`| engine (WebAssembly + JavaScript) | ${kb(gz(wasm) + glue.reduce((n, b) => n + gz(b), 0))} | ${kb(hyEngine.reduce((n, u) => n + (size(u) ?? 0), 0))} (module) | |`);

console.log('\n| every language | KB after gzip -9 |');
console.log('|---|---:|');
for (const f of readdirSync(new URL('data/', js)).sort())
    console.log(`| ${f.replace(/^hyph-|\.pack\.gz$/g, '')} | ${kb(gz(readFileSync(new URL(`data/${f}`, js))))} |`);
