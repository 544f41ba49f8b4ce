// The page in Debian's Chromium (WebGL2 on SwiftShader): the HTML menu against the menu table,
// picks, drags, touch, the animations, Reset, a missing image and a browser without WebGL.
// SwiftShader picks texels and rounds differently from Mesa, so frames here are compared with
// frames the same browser renders through the gallery hook, by the same rule as the golden
// images (at most 128 pixels off by more than 2 levels).
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { test, before, after } = require('node:test');
const s = require('./support.js');

let server;
let browser;

before(async () => {
    server = await s.startServer();
    browser = await s.launchChromium();
});

after(async () => {
    if (browser) await browser.close();
    if (server) await server.close();
});

// The canvas's pixel (x, y) in the page's coordinates.
async function canvasPoint(page, x, y) {
    const r = await page.$eval('#canvas', (c) => { const b = c.getBoundingClientRect(); return { x: b.left, y: b.top }; });
    return { x: r.x + x, y: r.y + y };
}

const menuLevel = (level) => `#menu-layer .menu[data-level="${level}"]`;
const menuTexts = (page, level) =>
    page.$$eval(`${menuLevel(level)} > button`, (bs) => bs.map((b) => b.textContent));

async function openMenu(page, x = 400, y = 400) {
    const p = await canvasPoint(page, x, y);
    await page.mouse.click(p.x, p.y, { button: 'right' });
    await page.waitForSelector(menuLevel(0));
}

// Clicks the entry "Submenu > Entry" (or a main-menu entry) of the HTML menu.
async function pick(page, label) {
    const parts = label.split(' > ');
    await openMenu(page);
    for (let level = 0; level < parts.length; ++level) {
        const buttons = await page.$$(`${menuLevel(level)} > button`);
        let found = null;
        for (const b of buttons)
            if ((await b.evaluate((e) => e.textContent)) === parts[level]) found = b;
        assert.ok(found, `menu entry "${parts[level]}" of "${label}"`);
        await found.click();
        if (level + 1 < parts.length) await page.waitForSelector(menuLevel(level + 1));
    }
    assert.equal(await page.$(menuLevel(0)), null, `the menu closes after picking "${label}"`);
}

async function drag(page, from, to) {
    const a = await canvasPoint(page, from.x, from.y);
    const b = await canvasPoint(page, to.x, to.y);
    await page.mouse.move(a.x, a.y);
    await page.mouse.down();
    await page.mouse.move(b.x, b.y, { steps: 8 });
    await page.mouse.up();
}

test('the HTML menu lists exactly the rows of the menu table, in order', async () => {
    const program = process.env.KORVATH_MENU_SHAPE;
    assert.ok(program, 'KORVATH_MENU_SHAPE names the menu_shape program');
    const shape = s.menuShape(execFileSync(program, { encoding: 'utf8' }));
    const { page } = await s.openViewer(browser, server.url);
    await openMenu(page);
    assert.deepEqual(await menuTexts(page, 0), shape.map((item) => item.text));
    for (const item of shape) {
        if (item.entries === null) continue;
        const [button] = await page.$$(`${menuLevel(0)} > button:nth-child(${shape.indexOf(item) + 1})`);
        await button.hover();
        await page.waitForSelector(menuLevel(1));
        assert.deepEqual(await menuTexts(page, 1), item.entries, `submenu "${item.text}"`);
    }
    await page.close();
});

test('Escape and a press outside the menu close it without a pick', async () => {
    const { page } = await s.openViewer(browser, server.url);
    const before = await s.frameNow(page);
    await openMenu(page);
    await page.keyboard.press('Escape');
    assert.equal(await page.$(menuLevel(0)), null, 'Escape closes the menu');
    await openMenu(page);
    const p = await canvasPoint(page, 100, 700);
    await page.mouse.click(p.x, p.y);
    assert.equal(await page.$(menuLevel(0)), null, 'a press outside closes the menu');
    assert.equal(s.offPixels(await s.frameNow(page), before), 0, 'closing the menu changes nothing');
    await page.close();
});

// States reached by menu picks alone, picked through the HTML menu, against the frame the
// gallery hook renders for the same state in this browser.
test('picks through the HTML menu give the frames of the matching gallery states', async () => {
    const { page } = await s.openViewer(browser, server.url);
    const count = await page.evaluate(() => window.korvath.galleryCount());
    const chosen = [];
    for (let i = 0; i < count; ++i) {
        const file = await page.evaluate((n) => window.korvath.galleryFile(n), i);
        if (['world-flat-opengl-light-on.png', 'world-texture-own-light-off.png',
             'world-wire-none-light-off.png'].includes(file))
            chosen.push(i);
    }
    assert.equal(chosen.length, 3);
    for (const i of chosen) {
        const label = await page.evaluate((n) => window.korvath.galleryLabel(n), i);
        for (const entry of label.split(', ')) await pick(page, entry);
        const picked = await s.frameNow(page);
        const reference = await s.galleryFrame(page, i);
        const off = s.offPixels(picked, reference);
        assert.ok(off <= s.kMaxOffPixels, `${label}: ${off} pixels off`);
    }
    await page.close();
});

test('a left drag changes the picture and Reset brings back the first frame', async () => {
    const { page } = await s.openViewer(browser, server.url);
    const first = await s.frameNow(page);
    await drag(page, { x: 400, y: 400 }, { x: 300, y: 420 });
    const dragged = await s.frameNow(page);
    assert.ok(s.offPixels(dragged, first) > s.kMaxOffPixels, 'the drag moved something');
    await pick(page, 'Shading > OpenGL flat shading');
    await pick(page, 'Reset');
    assert.equal(s.offPixels(await s.frameNow(page), first), 0, 'Reset gives the first frame back');
    await page.close();
});

test('a one-finger drag acts as a left drag, and a long press opens the menu', async () => {
    const { page } = await s.openViewer(browser, server.url, { touch: true });
    const first = await s.frameNow(page);
    // The same drag by mouse on a second page gives the reference.
    const { page: mousePage } = await s.openViewer(browser, server.url);
    await drag(mousePage, { x: 400, y: 400 }, { x: 300, y: 400 });
    const byMouse = await s.frameNow(mousePage);
    await mousePage.close();

    const a = await canvasPoint(page, 400, 400);
    const b = await canvasPoint(page, 300, 400);
    await page.touchscreen.touchStart(a.x, a.y);
    for (let k = 1; k <= 8; ++k) await page.touchscreen.touchMove(a.x + ((b.x - a.x) * k) / 8, a.y);
    await page.touchscreen.touchEnd();
    const byTouch = await s.frameNow(page);
    assert.ok(s.offPixels(byTouch, first) > s.kMaxOffPixels, 'the touch drag moved something');
    assert.equal(s.offPixels(byTouch, byMouse), 0, 'the touch drag is the mouse drag');

    await page.touchscreen.touchStart(a.x, a.y);
    await page.waitForSelector(menuLevel(0), { timeout: 3000 });
    await page.touchscreen.touchEnd();
    assert.notEqual(await page.$(menuLevel(0)), null, 'the menu stays open after the long press');
    await page.close();
});

test('each animation changes the picture as frames go by', async () => {
    const { page } = await s.openViewer(browser, server.url);
    const rows = s.menuShape(execFileSync(process.env.KORVATH_MENU_SHAPE, { encoding: 'utf8' }))
        .find((item) => item.text === 'Animation').entries.filter((e) => e !== 'Stop animation');
    assert.ok(rows.length >= 3);
    for (const entry of rows) {
        await pick(page, 'Reset');
        const still = await s.frameNow(page);
        await pick(page, `Animation > ${entry}`);
        const start = await s.frameNow(page);
        await page.evaluate(() => new Promise((done) => {
            let n = 0;
            const tick = () => (++n >= 20 ? done() : requestAnimationFrame(tick));
            requestAnimationFrame(tick);
        }));
        const later = await s.frameNow(page);
        await pick(page, 'Animation > Stop animation');
        assert.ok(s.offPixels(later, start) > 0 || s.offPixels(later, still) > 0, `"${entry}" moves the picture`);
        assert.ok(s.offPixels(later, start) > 0, `"${entry}" goes on moving by itself`);
    }
    await page.close();
});

test('a missing image gives the program\'s message and the viewer starts anyway', async () => {
    const { page, lines } = await s.openViewer(browser, server.url + 'without-moon/');
    const panel = await page.$eval('#console', (e) => e.textContent);
    const message = 'korvath: texture/moon.bmp: No such file or directory';
    assert.ok(panel.split('\n').includes(message), `panel: ${panel}`);
    assert.ok(lines.includes(message), 'and in the browser console');
    const frame = await s.frameNow(page);
    assert.ok(frame.rgb.some((v) => v !== 0), 'the viewer draws');
    assert.equal(await page.$eval('#status', (e) => e.hidden), true, 'the loading message is gone');
    await page.close();
});

test('without WebGL the page says that this browser cannot run it', async () => {
    const noWebGL = await s.launchChromium(['--disable-webgl', '--disable-webgl2']);
    try {
        const page = await noWebGL.newPage();
        await page.goto(server.url, { waitUntil: 'load' });
        await page.waitForSelector('#no-webgl:not([hidden])', { timeout: 10000 });
        const text = await page.$eval('#no-webgl', (e) => e.textContent);
        assert.match(text, /This browser cannot run Korvath/);
        assert.equal(await page.$eval('#status', (e) => e.hidden), true, 'no loading message stays');
        assert.equal(await page.$eval('#canvas', (e) => e.hidden), true);
    } finally {
        await noWebGL.close();
    }
});

test('Quit ends the viewer and the page says how to start it again', async () => {
    const { page, lines } = await s.openViewer(browser, server.url);
    await pick(page, 'Quit');
    assert.equal(await page.$eval('#canvas', (e) => e.hidden), true, 'the viewer is gone');
    assert.match(await page.$eval('#status', (e) => (e.hidden ? '' : e.textContent)), /Reload the page/);
    assert.deepEqual(lines.filter((l) => l.startsWith('page error')), [], 'no uncaught error');
    await page.close();
});

test('while the program loads, the page says so', async () => {
    const page = await browser.newPage();
    await page.setRequestInterception(true);
    let held = null;
    let heldSeen;
    const seen = new Promise((resolve) => { heldSeen = resolve; });
    page.on('request', (r) => {
        if (r.url().endsWith('/korvath.js')) {
            held = r;
            heldSeen();
        } else {
            r.continue();
        }
    });
    await page.goto(server.url, { waitUntil: 'domcontentloaded' });
    await seen;
    assert.equal(await page.$eval('#status', (e) => (e.hidden ? '' : e.textContent)), 'Loading Korvath\u2026');
    await held.continue();
    await page.evaluate(() => window.korvath.ready);
    assert.equal(await page.$eval('#status', (e) => e.hidden), true, 'the message goes once the viewer runs');
    await page.close();
});

test('the tour link opens the tour from the same server, and every picture it shows loads', async () => {
    const source = fs.readFileSync(path.join(__dirname, '..', '..', 'docs', 'tour.md'), 'utf8');
    const pictures = [...source.matchAll(/!\[[^\]]*\]\(([^)\s]+)\)/g)].map((m) => path.basename(m[1]));
    assert.ok(pictures.length > 0, 'the tour shows pictures');
    const page = await browser.newPage();
    const statuses = new Map();
    page.on('response', (r) => statuses.set(r.url(), r.status()));
    await page.goto(server.url, { waitUntil: 'load' });
    const links = [];
    for (const a of await page.$$('a'))
        if (await a.evaluate((e) => /tour/.test(e.textContent))) links.push(a);
    assert.equal(links.length, 1, 'the page links to the tour once');
    const href = await links[0].evaluate((e) => e.href);
    assert.equal(new URL(href).origin, new URL(server.url).origin, `the tour is served beside the page: ${href}`);
    const [response] = await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), links[0].click()]);
    assert.equal(response.status(), 200, `${response.url()} opens`);
    assert.equal(await page.$eval('h1', (e) => e.textContent), 'A first hour with Korvath', 'the tour reads as a page');
    const shown = await page.$$eval('img', (imgs) => imgs.map((i) => ({ src: i.src, drawn: i.complete && i.naturalWidth > 0 })));
    assert.deepEqual(shown.map((i) => path.basename(new URL(i.src).pathname)), pictures, 'the pictures of docs/tour.md, in order');
    for (const { src, drawn } of shown) {
        assert.equal(new URL(src).origin, new URL(server.url).origin, `${src} is served beside the page`);
        assert.equal(statuses.get(src), 200, `${src} loads`);
        assert.ok(drawn, `${src} is drawn`);
    }
    await page.close();
});
