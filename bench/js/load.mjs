// One load of one language in a fresh process, for bench.mjs:
//     node load.mjs LIBRARY LANGUAGE     # prints the milliseconds
// LIBRARY: ours (the engine started and the language loaded), ours-warm
// (the language loaded, the engine already started), hyphenopoly, hyphen
// (the module required and its tables built by a first call).
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';

const [library, language] = process.argv.slice(2);
const js = new URL('../../js/', import.meta.url);
const require = createRequire(new URL('package.json', js));
const now = () => performance.now();
let ms;
if (library === 'ours' || library === 'ours-warm') {
    const { init, load } = await import(new URL('index.mjs', js));
    let t = now();
    if (library === 'ours-warm') {
        await init();
        t = now();
    }
    await load(language);
    ms = now() - t;
} else if (library === 'hyphenopoly') {
    const hyphenopoly = (await import(require.resolve('hyphenopoly'))).default;
    const t = now();
    const h = hyphenopoly.config({
        loader: async (file, patDir) => readFileSync(new URL(file, patDir)),
        require: [language],
    });
    await h.get(language);
    ms = now() - t;
} else {
    const t = now();
    require(`hyphen/${language}`).hyphenateSync('hyphenation');
    ms = now() - t;
}
console.log(ms.toFixed(3));
