// In a real browser (Debian's Chromium, headless, driven by puppeteer-core):
// hyphenateElement against the tool's output for the same page, soft
// hyphens that really break lines, and the demo from typing to clicking.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { existsSync, mkdirSync, readFileSync } from 'node:fs';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';

import { noTool, root, runTool } from './support.mjs';

const chromium = process.env.CHROMIUM ?? '/usr/bin/chromium';
const skip = (!existsSync(chromium) && 'no chromium') || noTool;
const served = fileURLToPath(new URL('..', import.meta.url));
const TYPES = { '.html': 'text/html; charset=utf-8', '.mjs': 'text/javascript', '.js': 'text/javascript',
                '.css': 'text/css', '.wasm': 'application/wasm', '.gz': 'application/gzip' };

let server;
let browser;
let base;

before(async () => {
    if (skip) return;
    // The package's folder over HTTP on 127.0.0.1 (nothing outside it).
    server = createServer((request, response) => {
        const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
        const file = join(served, path.endsWith('/') ? `${path}index.html` : path);
        if (!file.startsWith(served) || !existsSync(file)) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, { 'content-type': TYPES[extname(file)] ?? 'application/octet-stream' });
        response.end(readFileSync(file));
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    base = `http://127.0.0.1:${server.address().port}/`;
    const { default: puppeteer } = await import('puppeteer-core');
    const args = ['--headless=new'];
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    browser = await puppeteer.launch({ executablePath: chromium, args, headless: true });
});

after(async () => {
    await browser?.close();
    server?.close();
});

async function open(path) {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e));
    await page.goto(base + path);
    return { page, errors };
}

test('hyphenateElement gives the tool\'s hyphenation of the page', { skip }, async () => {
    const file = `${served}test/pages/element.html`;
    const expected = runTool(['--html', file]);
    const { page, errors } = await open('test/pages/element.html');
    const result = await page.evaluate(async (expected) => {
        const { hyphenateElement } = await import('/index.mjs');
        const { unknownLanguages, textWithoutLanguage } = await hyphenateElement(document.body);
        const want = new DOMParser().parseFromString(expected, 'text/html');
        return { got: document.body.innerHTML, want: want.body.innerHTML, unknownLanguages,
                 textWithoutLanguage };
    }, expected);
    assert.deepEqual(errors, []);
    assert.equal(result.got, result.want);
    assert.ok(result.got.includes('Sil\u00ADben\u00ADtren\u00ADnung'));
    assert.deepEqual(result.unknownLanguages, ['tlh']);
    assert.equal(result.textWithoutLanguage, false);

    // The narrow column breaks its long words at the soft hyphens: it fits
    // its width, on more lines, where the same text without them overflows.
    const fit = await page.evaluate(() => {
        const column = document.getElementById('narrow');
        const plain = column.cloneNode(true);
        plain.id = 'plain';
        plain.textContent = column.textContent.replace(/\u00AD/g, '');
        column.after(plain);
        const lines = (e) => {
            const range = document.createRange();
            range.selectNodeContents(e);
            return new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size;
        };
        return { overflows: [column, plain].map((e) => e.scrollWidth > e.clientWidth),
                 lines: [column, plain].map(lines) };
    });
    assert.deepEqual(fit.overflows, [false, true]);
    assert.ok(fit.lines[0] > fit.lines[1], JSON.stringify(fit.lines));
    await page.close();
});

test('the demo: type, choose a language, click a word', { skip }, async () => {
    const { page, errors } = await open('demo/');
    await page.waitForSelector('body[data-ready="yes"]');
    await page.evaluate(() => { document.body.dataset.ready = ''; });
    await page.$eval('#text', (t) => { t.value = ''; });
    await page.type('#text', 'Die Silbentrennung im Donaudampfschiffahrtsgesellschaftskapitän.');
    await page.select('#language', 'de-1996');
    await page.waitForSelector('body[data-ready="yes"]');
    const column = await page.$eval('#hyphenated', (e) => e.textContent);
    assert.ok(column.includes('Sil\u00ADben\u00ADtren\u00ADnung'), column);
    assert.equal(await page.$eval('#plain', (e) => e.textContent),
                 'Die Silbentrennung im Donaudampfschiffahrtsgesellschaftskapitän.');
    const words = await page.$$('#hyphenated .word');
    await words[1].click();
    await page.waitForFunction(() => document.getElementById('report').textContent.length > 0);
    assert.match(await page.$eval('#report', (e) => e.textContent), /Silbentrennung/);
    assert.match(await page.$eval('#chosen', (e) => e.textContent), /Silbentrennung \(de-1996\)/);
    mkdirSync(`${root}build/js`, { recursive: true });
    await page.screenshot({ path: `${root}build/js/demo.png`, fullPage: true });
    assert.deepEqual(errors, []);
    await page.close();
});
