// A lost WebGL context in Debian's Chromium, forced with WEBGL_lose_context: the page says so,
// the program gets no events while the context is away, and once it is given back the same view
// is drawn again, its textures included, pixel for pixel; a context that does not come back
// brings the offer of a reload.
'use strict';

const assert = require('node:assert/strict');
const { test, before, after } = require('node:test');
const { PNG } = require('pngjs');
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

async function canvasPoint(page, x, y) {
    const r = await page.$eval('#canvas', (c) => { const b = c.getBoundingClientRect(); return { x: b.left, y: b.top }; });
    return { x: r.x + x, y: r.y + y };
}

const menuLevel = (level) => `#menu-layer .menu[data-level="${level}"]`;

// Clicks the entry "Submenu > Entry" of the HTML menu, opened by the right button.
async function pick(page, label) {
    const parts = label.split(' > ');
    const p = await canvasPoint(page, 400, 400);
    await page.mouse.click(p.x, p.y, { button: 'right' });
    for (let level = 0; level < parts.length; ++level) {
        await page.waitForSelector(menuLevel(level));
        const buttons = await page.$$(`${menuLevel(level)} > button`);
        const texts = await Promise.all(buttons.map((b) => b.evaluate((e) => e.textContent)));
        const i = texts.lastIndexOf(parts[level]);
        assert.ok(i >= 0, `menu entry "${parts[level]}" of "${label}"`);
        await buttons[i].click();
    }
}

async function drag(page, from, to) {
    const a = await canvasPoint(page, from.x, from.y);
    const b = await canvasPoint(page, to.x, to.y);
    await page.mouse.move(a.x, a.y);
    await page.mouse.down();
    await page.mouse.move(b.x, b.y, { steps: 8 });
    await page.mouse.up();
}

async function click(page, x, y) {
    const p = await canvasPoint(page, x, y);
    await page.mouse.click(p.x, p.y);
}

// What the page shows of the canvas, as the browser composites it (not drawn again for reading).
async function shownCanvas(page) {
    const png = PNG.sync.read(await (await page.$('#canvas')).screenshot({ type: 'png' }));
    return png.data.toString('base64');
}

const messageShown = (page) => page.$eval('#context-lost', (e) => !e.hidden && e.getClientRects().length > 0);

// Takes the context away through the extension; the extension is kept to give it back.
async function loseContext(page) {
    await page.evaluate(() => {
        window.loseContextForTest = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
        window.loseContextForTest.loseContext();
    });
    await page.waitForSelector('#context-lost', { visible: true });
}

// Scenes whose view must come back as it was: the textured ones upload images that a new
// context does not have.
const scenes = [
    ['the world, textured, the pyramid selected and turned',
        ['Shading > Texture', 'Select Object > Pyramid', 'MCS Transformations > Rotate y'], (page) => drag(page, { x: 400, y: 400 }, { x: 330, y: 430 })],
    ['the solar system, textured and stopped',
        ['Reset', 'Shading > Texture', 'Animation > Simple solar system', 'Animation > Stop animation'], null],
    ['the Bezier curve of three control points',
        ['Reset', 'Curve & Surface > Get control points'], async (page) => {
            for (const [x, y] of [[200, 600], [400, 200], [600, 600]]) await click(page, x, y);
            await pick(page, 'Curve & Surface > Bezier curve');
        }],
];

test('a lost context is said on the page, and given back it shows the same view again', async () => {
    const { page, lines } = await s.openViewer(browser, server.url);
    assert.equal(await messageShown(page), false, 'no message before a loss');
    for (const [scene, entries, more] of scenes) {
        for (const entry of entries) await pick(page, entry);
        if (more) await more(page);
        const state = await page.evaluate(() => window.korvath.state());
        const shown = await shownCanvas(page);
        const frame = await s.frameNow(page);

        await loseContext(page);
        const message = await page.$eval('#context-lost', (e) => ({ role: e.getAttribute('role'), text: e.textContent }));
        assert.equal(message.role, 'alert', scene);
        assert.match(message.text, /context/, `${scene}: the message says what was lost`);
        // Nothing reaches the program meanwhile: neither a drag nor the menu.
        await drag(page, { x: 400, y: 400 }, { x: 200, y: 300 });
        const p = await canvasPoint(page, 400, 400);
        await page.mouse.click(p.x, p.y, { button: 'right' });
        assert.equal(await page.$(menuLevel(0)), null, `${scene}: the menu does not open while the context is lost`);

        await page.evaluate(() => window.loseContextForTest.restoreContext());
        await page.waitForSelector('#context-lost', { hidden: true });
        // The page draws the view again by itself, at its next frame.
        await page.waitForFunction(() => new Promise((resolve) => requestAnimationFrame(() => resolve(true))));
        assert.ok(await shownCanvas(page) === shown, `${scene}: the page shows the view of before the loss again`);
        assert.deepEqual(await page.evaluate(() => window.korvath.state()), state, `${scene}: the menu's choices are kept`);
        const again = await s.frameNow(page);
        assert.ok(again.rgb.equals(frame.rgb), `${scene}: ${s.offPixels(again, frame)} pixels differ from the frame before the loss`);
    }
    assert.deepEqual(lines.filter((l) => l.startsWith('page error') || l.startsWith('korvath:')), []);
    await page.close();
});

test('a context that does not come back brings the offer of a reload, which starts the viewer again', async () => {
    const { page } = await s.openViewer(browser, server.url);
    await loseContext(page);
    const reload = await page.waitForSelector('#reload-button', { visible: true, timeout: 60000 });
    assert.match(await page.$eval('#context-lost', (e) => e.textContent), /[Rr]eload/);
    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), reload.click()]);
    await page.evaluate(() => window.korvath.ready);
    assert.equal(await messageShown(page), false, 'the reloaded page has its context');
    await page.close();
});
