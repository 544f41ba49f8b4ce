// What the browser tests share: the page's own HTTP server on 127.0.0.1, the two browsers,
// frames read back from the page, the pixel rule against the golden images, and the popup menu
// worked as a user works it.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { PNG } = require('pngjs');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '..', '..');
const site = process.env.KORVATH_WEB_SITE || path.join(root, 'build', 'web');
const golden = path.join(root, 'tests', 'golden');

// The rule of faithfulness: a frame may have at most kMaxOffPixels pixels in which a channel is
// off by more than kLevels from the reference.
const kLevels = 2;
const kMaxOffPixels = 128;
// The browsers' window: room for a canvas of 800 x 800, the golden images' size, with the page's
// padding beside it and its controls below it.
const kViewport = { width: 816, height: 1100 };

const types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
    '.wasm': 'application/wasm', '.bmp': 'image/bmp', '.png': 'image/png',
};

// Serves the site at / and again at /without-<image>/ with that image of texture/ missing (and
// its gzipped copy), on a free port of 127.0.0.1, each file with its size. With stall set, a file
// for which stall(path) gives a promise is sent up to its middle, and the rest once that promise
// is resolved. Resolves to {url, close}.
function startServer({ stall = null } = {}) {
    const server = http.createServer((req, res) => {
        let rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
        const without = /^\/without-([a-z]+)(\/.*)$/.exec(rel);
        if (without) {
            rel = without[2];
            if (rel === '/texture/' + without[1] + '.bmp' || rel === '/texture/' + without[1] + '.bmp.gz') rel = null;
        }
        if (rel !== null && rel.endsWith('/')) rel += 'index.html';
        const file = rel === null ? null : path.join(site, path.normalize(rel));
        if (file === null || !file.startsWith(site + path.sep) || !fs.existsSync(file) ||
            !fs.statSync(file).isFile()) {
            res.writeHead(404, { 'Content-Type': 'text/plain' });
            res.end('not found');
            return;
        }
        res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                             'Content-Length': fs.statSync(file).size, 'Cache-Control': 'no-store' });
        const stalled = stall && stall(rel);
        if (stalled) {
            const data = fs.readFileSync(file);
            res.write(data.subarray(0, data.length >> 1));
            stalled.then(() => res.end(data.subarray(data.length >> 1)));
            return;
        }
        fs.createReadStream(file).pipe(res);
    });
    return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(0, '127.0.0.1', () => {
            const { port } = server.address();
            resolve({
                url: `http://127.0.0.1:${port}/`,
                close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
            });
        });
    });
}

// Firefox ESR on the display in DISPLAY (the tests' Xvfb), where it gets WebGL2 on Mesa's
// llvmpipe, the rasteriser of the native golden images.
function launchFirefox() {
    if (!process.env.DISPLAY) throw new Error('Firefox needs a display: run the tests through web/test/run.sh');
    return puppeteer.launch({
        browser: 'firefox',
        executablePath: process.env.KORVATH_FIREFOX || '/usr/bin/firefox-esr',
        headless: false,
        extraPrefsFirefox: { 'webgl.force-enabled': true },
        defaultViewport: kViewport,
        protocolTimeout: 300000,
    });
}

// Debian's Chromium, headless, with WebGL2 from ANGLE on SwiftShader.
function launchChromium(extraArgs = []) {
    return puppeteer.launch({
        browser: 'chrome',
        executablePath: process.env.KORVATH_CHROMIUM || '/usr/lib/chromium/chromium',
        headless: true,
        args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', ...extraArgs],
        defaultViewport: kViewport,
    });
}

// Opens the page and waits until the program runs; the console lines are collected in `lines`.
// With touch set, the page gets a touch screen; width and height set the window's size and ratio
// its devicePixelRatio; with mac set, the page takes the browser for a Mac's.
async function openViewer(browser, url, { touch = false, width = kViewport.width, height = kViewport.height, ratio = 1, mac = false } = {}) {
    const page = await browser.newPage();
    if (touch || width !== kViewport.width || height !== kViewport.height || ratio !== 1)
        await page.setViewport({ width, height, hasTouch: touch, deviceScaleFactor: ratio });
    if (mac) {
        await page.evaluateOnNewDocument(() =>
            Object.defineProperty(Navigator.prototype, 'platform', { get: () => 'MacIntel' }));
    }
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    page.on('pageerror', (e) => lines.push('page error: ' + e.message));
    await page.goto(url, { waitUntil: 'load' });
    await page.evaluate(() => window.korvath.ready);
    return { page, lines };
}

// A frame from the page ({width, height, rgba}) as {width, height, rgb: Buffer}.
function decodeFrame(f) {
    const rgba = Buffer.from(f.rgba, 'base64');
    const rgb = Buffer.alloc(f.width * f.height * 3);
    for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }
    return { width: f.width, height: f.height, rgb };
}

const frameNow = async (page) => decodeFrame(await page.evaluate(() => window.korvath.frame()));
const galleryFrame = async (page, i) => decodeFrame(await page.evaluate((n) => window.korvath.galleryFrame(n), i));

function readGolden(file) {
    const png = PNG.sync.read(fs.readFileSync(path.join(golden, file)));
    const rgb = Buffer.alloc(png.width * png.height * 3);
    for (let i = 0, j = 0; i < png.data.length; i += 4, j += 3) {
        rgb[j] = png.data[i];
        rgb[j + 1] = png.data[i + 1];
        rgb[j + 2] = png.data[i + 2];
    }
    return { width: png.width, height: png.height, rgb };
}

// The pixels in which a channel differs by more than kLevels; every pixel when the sizes differ.
function offPixels(a, b) {
    if (a.width !== b.width || a.height !== b.height) return Math.max(a.width * a.height, b.width * b.height);
    let off = 0;
    for (let i = 0; i < a.rgb.length; i += 3)
        if (Math.abs(a.rgb[i] - b.rgb[i]) > kLevels || Math.abs(a.rgb[i + 1] - b.rgb[i + 1]) > kLevels ||
            Math.abs(a.rgb[i + 2] - b.rgb[i + 2]) > kLevels)
            ++off;
    return off;
}

const passesRule = (frame, reference) => offPixels(frame, reference) <= kMaxOffPixels;

// The frame moved one pixel to the right; the first column repeats.
function shiftedRight(f) {
    const rgb = Buffer.alloc(f.rgb.length);
    const row = f.width * 3;
    for (let y = 0; y < f.height; ++y) {
        f.rgb.copy(rgb, y * row + 3, y * row, y * row + row - 3);
        f.rgb.copy(rgb, y * row, y * row, y * row + 3);
    }
    return { width: f.width, height: f.height, rgb };
}

// The popup menu's shape as menu_shape prints it: [{text, entries: [..] | null}].
function menuShape(text) {
    return text.trim().split('\n').map((line) => {
        const [count, label, ...entries] = line.split('\t');
        return { text: label, entries: Number(count) > 0 ? entries : null };
    });
}

// ---- the popup menu, as a user works it ----------------------------------------------------

// The canvas's pixel (x, y) in the page's coordinates.
async function canvasPoint(page, x, y) {
    const r = await page.$eval('#canvas', (c) => { const b = c.getBoundingClientRect(); return { x: b.left, y: b.top }; });
    return { x: r.x + x, y: r.y + y };
}

const menuLevel = (level) => `#menu-layer .menu[data-level="${level}"]`;
const menuTexts = (page, level) =>
    page.$$eval(`${menuLevel(level)} > button`, (bs) => bs.map((b) => b.textContent));

// Opens the menu at the canvas's pixel (x, y): by default (400, 400), or the centre of a canvas
// smaller than that.
async function openMenu(page, x = null, y = null) {
    const side = await page.$eval('#canvas', (c) => c.getBoundingClientRect().width);
    const spot = side > 400 ? 400 : Math.floor(side / 2);
    const p = await canvasPoint(page, x === null ? spot : x, y === null ? spot : y);
    await page.mouse.click(p.x, p.y, { button: 'right' });
    await page.waitForSelector(menuLevel(0));
}

// Clicks the entry "Submenu > Entry" (or a main-menu entry) of the HTML menu.
async function pick(page, label) {
    const parts = label.split(' > ');
    await openMenu(page);
    for (let level = 0; level < parts.length; ++level) {
        const i = (await menuTexts(page, level)).lastIndexOf(parts[level]);
        assert.ok(i >= 0, `menu entry "${parts[level]}" of "${label}"`);
        const found = (await page.$$(`${menuLevel(level)} > button`))[i];
        await found.click();
        if (level + 1 < parts.length) await page.waitForSelector(menuLevel(level + 1));
    }
    assert.equal(await page.$(menuLevel(0)), null, `the menu closes after picking "${label}"`);
}

module.exports = {
    kLevels, kMaxOffPixels, site, golden, startServer, launchFirefox, launchChromium, openViewer,
    frameNow, galleryFrame, readGolden, offPixels, passesRule, shiftedRight, menuShape,
    canvasPoint, menuLevel, menuTexts, openMenu, pick,
};
