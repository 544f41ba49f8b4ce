// The page's loading, in Chromium: the loading line over the canvas with a progress bar and the
// bytes come of the total, gone at the first frame, the canvas staying where it is; the program
// and the images fetched gzipped, and the images the program reads byte for byte the BMP files,
// also when they come after the first frame, and when the browser cannot undo gzip.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { test, before, after } = require('node:test');
const s = require('./support.js');

const kImages = ['mandrill', 'sun', 'earth', 'moon', 'draw', 'icecream'];
const kTextured = 'solar-texture.png';
const sizeOf = (file) => fs.statSync(path.join(s.site, file)).size;
// As the page writes sizes.
const sizeText = (n) => (n < 1024 * 1024 ? Math.round(n / 1024) + ' KB' : (n / (1024 * 1024)).toFixed(1) + ' MB');

let browser;
before(async () => { browser = await s.launchChromium(); });
after(() => browser.close());

// Each image as the program's file system holds it, base64.
const imagesRead = (page) => page.evaluate((names) => names.map((n) => {
    const bytes = Module.FS.readFile('/texture/' + n + '.bmp');
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
}), kImages);

async function texturedFrame(page) {
    const count = await page.evaluate(() => window.korvath.galleryCount());
    for (let i = 0; i < count; ++i)
        if (await page.evaluate((n) => window.korvath.galleryFile(n), i) === kTextured) return s.galleryFrame(page, i);
    throw new Error('no state ' + kTextured);
}

test('while the program loads, a progress bar and the bytes come of the total show over the canvas; they go at the first frame and the canvas stays put', async () => {
    let release;
    const released = new Promise((resolve) => { release = resolve; });
    const server = await s.startServer({ stall: (rel) => (rel === '/korvath.wasm.gz' ? released : null) });
    const page = await browser.newPage();
    try {
        await page.goto(server.url, { waitUntil: 'domcontentloaded' });
        // korvath.js in, korvath.wasm half in; the images wait for the program.
        const total = sizeOf('korvath.js.gz') + sizeOf('korvath.wasm.gz');
        const loaded = sizeOf('korvath.js.gz') + (sizeOf('korvath.wasm.gz') >> 1);
        await page.waitForFunction((n) => {
            const bar = document.querySelector('#status progress');
            return bar !== null && bar.value === n;
        }, {}, loaded);
        const look = () => page.evaluate(() => {
            const line = document.getElementById('status');
            const bar = line.querySelector('progress');
            const c = document.getElementById('canvas').getBoundingClientRect();
            const l = line.getBoundingClientRect();
            return {
                text: line.textContent.replace(/\s+/g, ' ').trim(),
                lineShown: line.checkVisibility(),
                barShown: bar !== null && bar.checkVisibility(),
                max: bar && bar.max,
                canvas: { left: c.left, top: c.top },
                lineOnCanvas: l.left >= c.left && l.right <= c.right && l.top >= c.top && l.bottom <= c.bottom,
            };
        });
        const loading = await look();
        assert.equal(loading.text, `Loading Korvath\u2026 ${sizeText(loaded)} of ${sizeText(total)}`);
        assert.ok(loading.lineShown && loading.barShown, 'the line and its bar show');
        assert.equal(loading.max, total);
        assert.ok(loading.lineOnCanvas, 'the line lies over the canvas');
        release();
        await page.evaluate(() => window.korvath.firstFrame);
        const shown = await look();
        assert.equal(shown.lineShown, false, 'the loading line is gone at the first frame');
        assert.equal(shown.barShown, false, 'and its bar');
        assert.deepEqual(shown.canvas, loading.canvas, 'the canvas has not moved');
        await page.evaluate(() => window.korvath.ready);
    } finally {
        release();
        await page.close();
        await server.close();
    }
});

// The images: gzipped and held back until the program has drawn its first frame; and as they
// are, in a browser that cannot undo gzip. Either way the program reads the very BMP files, and
// a textured state is the frame of korvath.html, which has them in itself from the start.
const kImageLoads = [
    { name: 'gzipped, coming after the first frame', inflates: true, late: 'moon', fetched: /\/texture\/[a-z]+\.bmp\.gz$/ },
    { name: 'as they are, where the browser cannot undo gzip', inflates: false, late: null, fetched: /\/texture\/[a-z]+\.bmp$/ },
];

test('the images reach the program byte for byte, gzipped and after the first frame, or as they are', async () => {
    const single = await s.openViewer(browser, pathToFileURL(path.join(s.site, 'korvath.html')).href);
    const reference = await texturedFrame(single.page);
    await single.page.close();
    for (const { name, inflates, late, fetched } of kImageLoads) {
        let release;
        const released = new Promise((resolve) => { release = resolve; });
        const server = await s.startServer({ stall: (rel) => (late && rel.startsWith(`/texture/${late}.bmp`) ? released : null) });
        const page = await browser.newPage();
        try {
            if (!inflates) await page.evaluateOnNewDocument(() => { delete window.DecompressionStream; });
            const urls = [];
            page.on('request', (r) => urls.push(r.url()));
            const lines = [];
            page.on('console', (m) => lines.push(m.text()));
            await page.goto(server.url, { waitUntil: 'domcontentloaded' });
            await page.evaluate(() => window.korvath.firstFrame);
            if (late) {
                const first = await page.evaluate(() => Promise.race([window.korvath.ready.then(() => 'ready'),
                                                                     new Promise((resolve) => setTimeout(resolve, 0, 'waiting'))]));
                assert.equal(first, 'waiting', `${name}: the first frame came with ${late}.bmp still on its way`);
                release();
            }
            await page.evaluate(() => window.korvath.ready);
            const images = urls.filter((u) => u.includes('/texture/'));
            assert.equal(images.length, kImages.length, `${name}: ${images.join(' ')}`);
            for (const u of images) assert.match(u, fetched, name);
            const read = await imagesRead(page);
            kImages.forEach((n, i) => assert.ok(Buffer.from(read[i], 'base64').equals(fs.readFileSync(path.join(s.site, 'texture', n + '.bmp'))),
                                                `${name}: ${n}.bmp as the program reads it`));
            assert.deepEqual(lines.filter((l) => /can't open|No such file/.test(l)), [], name);
            const off = s.offPixels(await texturedFrame(page), reference);
            assert.equal(off, 0, `${name}: ${kTextured} ${off} pixels off korvath.html's`);
        } finally {
            release();
            await page.close();
            await server.close();
        }
    }
});
