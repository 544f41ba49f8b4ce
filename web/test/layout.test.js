// The page's picture at the sizes and pixel ratios of the screens it is used on, in Debian's
// Chromium (headless, WebGL2 on SwiftShader): the canvas fills the room the window has and stays
// whole in view, its pixels are the screen's pixels, a click lands where the pointer is, and a
// drag moves as far at any pixel ratio.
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

// The canvas's place on the page (CSS pixels) and its pixel buffer's side.
const canvasBox = (page) => page.$eval('#canvas', (c) => {
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, side: r.width, pixels: c.width };
});

// The largest canvas buffer a side (the page's cap; see fitCanvas).
const kMaxPixels = 2048;
const kYellow = [255, 255, 0];

// Whether the frame has the colour within `reach` pixels of (x, y).
function colourNear(frame, x, y, colour, reach) {
    for (let dy = -reach; dy <= reach; ++dy)
        for (let dx = -reach; dx <= reach; ++dx) {
            const px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= frame.width || py >= frame.height) continue;
            const i = (py * frame.width + px) * 3;
            if (frame.rgb[i] === colour[0] && frame.rgb[i + 1] === colour[1] && frame.rgb[i + 2] === colour[2])
                return true;
        }
    return false;
}

const kScreens = [
    { name: 'a Chromebook', width: 1366, height: 657 },
    { name: 'a phone held sideways', width: 844, height: 390 },
    { name: 'a phone held upright', width: 390, height: 844 },
    { name: 'a full HD screen', width: 1920, height: 1080 },
];

for (const screen of kScreens) {
    for (const ratio of [1, 2]) {
        test(`${screen.name} (${screen.width} x ${screen.height}) at pixel ratio ${ratio}: the canvas fills the room, sharp, and a click lands on its spot`, async () => {
            const { page } = await s.openViewer(browser, server.url, { width: screen.width, height: screen.height, ratio });
            const box = await canvasBox(page);
            // Whole in view, without scrolling.
            assert.ok(box.left >= 0 && box.top >= 0 && box.right <= screen.width && box.bottom <= screen.height,
                `the canvas ${JSON.stringify(box)} lies inside the window`);
            // The room: the window's shorter side less the page's padding.
            const room = Math.min(screen.width, screen.height) - 16;
            assert.ok(box.side >= 0.9 * room, `the canvas's side ${box.side} is at least 90 % of ${room}`);
            assert.equal(box.pixels, Math.min(kMaxPixels, Math.floor(box.side * ratio)), 'one canvas pixel a screen pixel');
            const frame = await s.frameNow(page);
            assert.deepEqual([frame.width, frame.height], [box.pixels, box.pixels], 'the frame read back is the buffer');

            // A control point goes where the pointer clicked, at the canvas's corners and centre.
            await s.pick(page, 'Curve & Surface > Get control points');
            for (const [fx, fy] of [[0.1, 0.15], [0.5, 0.5], [0.85, 0.9]]) {
                const at = { x: Math.round(box.side * fx), y: Math.round(box.side * fy) };
                const p = await s.canvasPoint(page, at.x, at.y);
                await page.mouse.click(p.x, p.y);
                const shown = await s.frameNow(page);
                const scale = box.pixels / box.side;
                assert.ok(colourNear(shown, Math.floor(at.x * scale), Math.floor(at.y * scale), kYellow, 2),
                    `a control point at (${at.x}, ${at.y}) of the page's canvas`);
            }
            await page.close();
        });
    }
}

// At pixel ratio 2 the screen shows the frame's own pixels: the page's picture, as the browser
// composes it, is the frame read back, one-pixel lines included.
test('at pixel ratio 2 the screen shows the frame pixel for pixel, one-pixel lines sharp', async () => {
    const { page } = await s.openViewer(browser, server.url, { width: 1366, height: 657, ratio: 2 });
    const box = await canvasBox(page);
    const frame = await s.frameNow(page);
    const shot = PNG.sync.read(await page.screenshot({
        clip: { x: box.left, y: box.top, width: box.side, height: box.side }, type: 'png',
    }));
    const rgb = Buffer.alloc(shot.width * shot.height * 3);
    for (let i = 0, j = 0; i < shot.data.length; i += 4, j += 3) shot.data.copy(rgb, j, i, i + 3);
    const screen = { width: shot.width, height: shot.height, rgb };
    assert.deepEqual([screen.width, screen.height], [frame.width, frame.height], 'the screen has a pixel for each of the frame\'s');
    assert.equal(s.offPixels(screen, frame), 0, 'the screen shows the frame unchanged');
    // The x axis: a column where it is one pixel of full red with no red above or below.
    const red = (x, y) => { const i = (y * frame.width + x) * 3; return [frame.rgb[i], frame.rgb[i + 1], frame.rgb[i + 2]]; };
    let sharp = 0;
    for (let x = 0; x < frame.width; x += 7)
        for (let y = 1; y + 1 < frame.height; ++y)
            if (red(x, y).join() === '255,0,0' && red(x, y - 1)[0] < 64 && red(x, y + 1)[0] < 64) ++sharp;
    assert.ok(sharp > 10, `a one-pixel red line at full intensity (${sharp} columns)`);
    await page.close();
});

// A drag of the same length on the page moves the selection as far at pixel ratio 2 as at 1,
// even where the screen reports the pointer's moves in half page pixels. The two pages have
// canvases of the same 800 pixels (400 page pixels at ratio 2), so their frames compare.
test('a drag moves the selection as far at pixel ratio 2 as at 1', async () => {
    const frames = [];
    for (const { width, ratio, step } of [{ width: 816, ratio: 1, step: 1 }, { width: 416, ratio: 2, step: 0.5 }]) {
        const { page } = await s.openViewer(browser, server.url, { width, height: 1100, ratio });
        assert.equal((await canvasBox(page)).pixels, 800);
        const a = await s.canvasPoint(page, 300, 200);
        await page.mouse.move(a.x, a.y);
        await page.mouse.down();
        for (let d = step; d <= 60; d += step) await page.mouse.move(a.x - d, a.y);
        await page.mouse.up();
        frames.push(await s.frameNow(page));
        await page.close();
    }
    assert.equal(s.offPixels(frames[1], frames[0]), 0, 'the same picture after the same drag');
});

test('the full-screen button puts the page in full screen and takes it out', async () => {
    const { page } = await s.openViewer(browser, server.url);
    const state = () => page.evaluate(() => ({
        full: document.fullscreenElement === document.documentElement,
        text: document.getElementById('fullscreen-button').textContent,
        pressed: document.getElementById('fullscreen-button').getAttribute('aria-pressed'),
    }));
    await page.click('#fullscreen-button');
    // The button follows the page once the browser says the change is made.
    await page.waitForFunction(() => document.getElementById('fullscreen-button').getAttribute('aria-pressed') === 'true');
    assert.deepEqual(await state(), { full: true, text: 'Leave full screen', pressed: 'true' });
    await page.click('#fullscreen-button');
    await page.waitForFunction(() => document.getElementById('fullscreen-button').getAttribute('aria-pressed') === 'false');
    assert.deepEqual(await state(), { full: false, text: 'Full screen', pressed: 'false' });
    await page.close();
});
