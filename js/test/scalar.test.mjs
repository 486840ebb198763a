// The engine built without WebAssembly SIMD (build/wasm-scalar, from
// TEXT_HYPHENATION_WASM_SIMD=OFF) gives the same breaks as the package's.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { gunzipSync } from 'node:zlib';

import { load } from '../index.mjs';
import { root } from './support.mjs';

const scalar = `${root}build/wasm-scalar/texthyphenation.wasm`;

test('the engine without SIMD', { skip: !existsSync(scalar) && 'no scalar build' }, async () => {
    const { instance } = await WebAssembly.instantiate(readFileSync(scalar), {
        env: { emscripten_notify_memory_growth() {}, line_breaks: () => 0 },
        wasi_snapshot_preview1: { proc_exit() {} },
    });
    const e = instance.exports;
    e._initialize();
    const put = (bytes) => {
        const at = e.alloc(bytes.length);
        new Uint8Array(e.memory.buffer, at, bytes.length).set(bytes);
        return at;
    };
    for (const file of readdirSync(`${root}tests/data/words/`)) {
        const language = file.replace(/\.txt$/, '');
        const packed = gunzipSync(readFileSync(new URL(`../data/hyph-${language}.pack.gz`, import.meta.url)));
        const rules = e.rules_unpack(put(packed), packed.length);
        assert.notEqual(rules, 0);
        const h = await load(language);
        for (const word of readFileSync(`${root}tests/data/words/${file}`, 'utf8').trimEnd().split('\n')) {
            const units = e.alloc(word.length * 2);
            const view = new Uint16Array(e.memory.buffer, units, word.length);
            for (let i = 0; i < word.length; i++) view[i] = word.charCodeAt(i);
            const out = e.alloc(4 * (word.length + 1));
            const n = e.points(rules, units, word.length, out, word.length + 1);
            assert.deepEqual(Array.from(new Uint32Array(e.memory.buffer, out, n)), h.positions(word), word);
        }
    }
});
