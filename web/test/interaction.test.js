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

const { canvasPoint, menuLevel, menuTexts, openMenu, pick } = s;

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
    const { page: quiet } = await s.openViewer(browser, server.url);
    assert.equal(await quiet.$eval('#console-panel', (e) => e.hidden), true, 'no console panel without a line');
    await quiet.close();
    const { page, lines } = await s.openViewer(browser, server.url + 'without-moon/');
    assert.equal(await page.$eval('#console-panel', (e) => e.hidden), false, 'the console panel shows its line');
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
        if (/\/korvath\.js(\.gz)?$/.test(r.url())) {
            held = r;
            heldSeen();
        } else {
            r.continue();
        }
    });
    await page.goto(server.url, { waitUntil: 'domcontentloaded' });
    await seen;
    assert.match(await page.$eval('#status', (e) => (e.hidden ? '' : e.textContent)), /^Loading Korvath\u2026/);
    await held.continue();
    await page.evaluate(() => window.korvath.ready);
    assert.equal(await page.$eval('#status', (e) => e.hidden), true, 'the message goes once the viewer runs');
    await page.close();
});

test('the tour link opens the tour in a new tab from the same server, for a browser user, every picture loading', async () => {
    const source = fs.readFileSync(path.join(__dirname, '..', '..', 'docs', 'tour.md'), 'utf8');
    const pictures = [...source.matchAll(/!\[[^\]]*\]\(([^)\s]+)\)/g)].map((m) => path.basename(m[1]));
    assert.ok(pictures.length > 0, 'the tour shows pictures');
    const page = await browser.newPage();
    await page.goto(server.url, { waitUntil: 'load' });
    const links = [];
    for (const a of await page.$$('a'))
        if (await a.evaluate((e) => /tour/.test(e.textContent))) links.push(a);
    assert.equal(links.length, 1, 'the page links to the tour once');
    const href = await links[0].evaluate((e) => e.href);
    assert.equal(new URL(href).origin, new URL(server.url).origin, `the tour is served beside the page: ${href}`);
    assert.equal(await links[0].evaluate((e) => e.target), '_blank', 'the tour opens in a new tab');
    const opened = new Promise((resolve) => browser.once('targetcreated', (t) => resolve(t.page())));
    await links[0].click();
    const tour = await opened;
    await tour.waitForFunction(() => document.readyState === 'complete' && document.querySelector('h1'));
    assert.equal(tour.url(), href, 'the tour opens in a new tab');
    assert.equal(page.url(), server.url, 'the viewer stays in its own');
    assert.equal(await tour.$eval('h1', (e) => e.textContent), 'A first hour with Korvath', 'the tour reads as a page');
    // It speaks of what a browser user has: no command lines, source paths or the README.
    const text = await tour.$eval('main', (e) => e.textContent);
    for (const native of ['--gallery', 'tests/golden', 'README', 'index.html'])
        assert.ok(!text.includes(native), `the tour does not speak of ${native}`);
    const shown = await tour.$$eval('img', (imgs) => imgs.map((i) => ({ src: i.src, drawn: i.complete && i.naturalWidth > 0 })));
    assert.deepEqual(shown.map((i) => path.basename(new URL(i.src).pathname)), pictures, 'the pictures of docs/tour.md, in order');
    for (const { src, drawn } of shown) {
        assert.equal(new URL(src).origin, new URL(server.url).origin, `${src} is served beside the page`);
        assert.equal(await tour.evaluate((u) => fetch(u).then((r) => r.status), src), 200, `${src} loads`);
        assert.ok(drawn, `${src} is drawn`);
    }
    await tour.close();
    await page.close();
});

// ---- the menu from the keyboard, on a touch screen, and at the window's edges ----------------

const menuTable = () => s.menuShape(execFileSync(process.env.KORVATH_MENU_SHAPE, { encoding: 'utf8' }));
const focused = (page) => page.evaluate(() => {
    const e = document.activeElement;
    const list = e && e.closest('.menu');
    return { text: e ? e.textContent : null, level: list ? Number(list.dataset.level) : null, id: e ? e.id : null };
});
// The visible lists of the open menu: their boxes, and their entries' boxes and whether each
// is highlighted (has a background of its own).
const shownLists = (page) => page.$$eval('#menu-layer .menu:not([hidden])', (lists) => lists.map((l) => {
    const box = (e) => { const r = e.getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right, bottom: r.bottom }; };
    return {
        level: Number(l.dataset.level),
        box: box(l),
        rows: Array.from(l.querySelectorAll('button')).map((b) => ({
            text: b.textContent, box: box(b), lit: getComputedStyle(b).backgroundColor !== 'rgba(0, 0, 0, 0)',
        })),
    };
}));
const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
const windowSize = (page) => page.evaluate(() => ({ w: document.documentElement.clientWidth, h: document.documentElement.clientHeight }));
function assertInside(box, size, what) {
    assert.ok(box.left >= 0 && box.top >= 0 && box.right <= size.w && box.bottom <= size.h,
              `${what} at ${JSON.stringify(box)} stays inside the ${size.w} x ${size.h} window`);
}

// Picks "Submenu > Entry" (or a main-menu entry) with keys alone, the canvas having the focus:
// the menu key opens the menu, Down walks to the entry, Right enters its submenu, then Enter
// (or Space) picks.
async function pickByKeys(page, table, label, key = 'Enter') {
    const [main, sub] = label.split(' > ');
    const i = table.findIndex((item) => item.text === main);
    assert.ok(i >= 0, `"${main}" is in the menu`);
    assert.equal((await focused(page)).id, 'canvas', 'the canvas has the focus');
    await page.keyboard.press('ContextMenu');
    await page.waitForSelector(menuLevel(0));
    for (let k = 0; k < i; ++k) await page.keyboard.press('ArrowDown');
    assert.deepEqual(await focused(page), { text: main, level: 0, id: '' });
    if (sub !== undefined) {
        await page.keyboard.press('ArrowRight');
        const j = table[i].entries.indexOf(sub);
        for (let k = 0; k < j; ++k) await page.keyboard.press('ArrowDown');
        assert.deepEqual(await focused(page), { text: sub, level: 1, id: '' });
    }
    await page.keyboard.press(key);
    assert.equal(await page.$(menuLevel(0)), null, `the menu closes after picking "${label}"`);
}

// In a window 436 px wide (a canvas of 420 x 420, quicker to draw and read back).
test('the menu from the keyboard: opening, moving, submenus, and every entry picked as by mouse', async () => {
    const table = menuTable();
    const narrow = { width: 436 };
    const { page } = await s.openViewer(browser, server.url, narrow);
    // The canvas is the first stop of Tab, with a visible focus ring.
    await page.keyboard.press('Tab');
    assert.equal((await focused(page)).id, 'canvas');
    assert.notEqual(await page.$eval('#canvas', (c) => getComputedStyle(c).outlineStyle), 'none', 'a focus ring shows');

    // The menu key and Shift+F10 open the menu at the canvas's centre, its first entry focused.
    const side = await page.$eval('#canvas', (c) => c.width);
    const centre = await canvasPoint(page, side / 2, side / 2);
    for (const keys of [['ContextMenu'], ['Shift', 'F10']]) {
        for (const k of keys) await page.keyboard.down(k);
        for (const k of keys.reverse()) await page.keyboard.up(k);
        const [main] = await shownLists(page);
        assert.ok(main, `${keys.join('+')} opens the menu`);
        assert.ok(Math.abs(main.box.left - centre.x) <= 1 && Math.abs(main.box.top - centre.y) <= 1,
                  `at the canvas's centre: ${JSON.stringify(main.box)}`);
        assert.equal((await focused(page)).text, table[0].text);
        await page.keyboard.press('Escape');
        assert.equal(await page.$(menuLevel(0)), null, 'Escape closes the main menu');
        assert.equal((await focused(page)).id, 'canvas', 'and gives the canvas the focus back');
    }

    await page.keyboard.press('ContextMenu');
    for (const k of ['ArrowDown', 'ArrowDown', 'ArrowUp']) await page.keyboard.press(k);
    assert.equal((await focused(page)).text, table[1].text, 'Down, Down, Up: the second entry');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowUp');
    assert.equal((await focused(page)).text, table[table.length - 1].text, 'Up from the first wraps to the last');
    await page.keyboard.press('ArrowDown');
    assert.equal((await focused(page)).text, table[0].text, 'Down from the last wraps to the first');
    const withSub = table.findIndex((item) => item.entries !== null);
    for (let k = 0; k < withSub; ++k) await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowRight');
    assert.deepEqual(await focused(page), { text: table[withSub].entries[0], level: 1, id: '' }, 'Right enters the submenu');
    await page.keyboard.press('ArrowLeft');
    assert.equal(await page.$(menuLevel(1)), null, 'Left closes the submenu');
    assert.deepEqual(await focused(page), { text: table[withSub].text, level: 0, id: '' }, 'and goes back to its entry');
    await page.keyboard.press('Enter');
    assert.deepEqual(await focused(page), { text: table[withSub].entries[0], level: 1, id: '' }, 'Enter enters it too');
    await page.keyboard.press('Escape');
    assert.deepEqual(await focused(page), { text: table[withSub].text, level: 0, id: '' }, 'Escape goes back to the main menu');
    await page.keyboard.press('Escape');
    assert.equal(await page.$(menuLevel(0)), null);

    // The Menu button opens the same menu, for keyboard and touch users.
    await page.focus('#menu-button');
    await page.keyboard.press('Enter');
    assert.deepEqual(await menuTexts(page, 0), table.map((item) => item.text), 'the Menu button opens the menu');
    await page.keyboard.press('Escape');
    assert.equal((await focused(page)).id, 'menu-button', 'the focus goes back to the button');
    await page.focus('#canvas');

    // Every entry (but "Quit") picked with keys gives the frame of the same pick by mouse on a
    // second page. An animation is stopped at once and both pages reset, so that the frames do
    // not depend on how many steps it took.
    const { page: mousePage } = await s.openViewer(browser, server.url, narrow);
    let n = 0;
    for (const item of table) {
        for (const entry of item.entries === null ? [null] : item.entries) {
            const label = entry === null ? item.text : `${item.text} > ${entry}`;
            if (label === 'Quit') continue;
            const key = ++n % 2 === 0 ? ' ' : 'Enter';
            await pickByKeys(page, table, label, key);
            await pick(mousePage, label);
            if (item.text === 'Animation' && entry !== 'Stop animation') {
                await pickByKeys(page, table, 'Animation > Stop animation');
                await pick(mousePage, 'Animation > Stop animation');
                await pickByKeys(page, table, 'Reset');
                await pick(mousePage, 'Reset');
            }
            assert.equal(s.offPixels(await s.frameNow(page), await s.frameNow(mousePage)), 0, `"${label}" by keys is "${label}" by mouse`);
        }
    }
    await mousePage.close();
    await page.close();
});

test('one highlighted path in the menu while a submenu is open', async () => {
    const table = menuTable();
    const { page } = await s.openViewer(browser, server.url);
    const lit = async () => (await shownLists(page)).map((l) => l.rows.filter((r) => r.lit).map((r) => r.text));
    const withSub = table.findIndex((item) => item.entries !== null && item.entries.length >= 2);
    // By mouse: the entry under the pointer and the open submenu's entry.
    await openMenu(page);
    await (await page.$(`${menuLevel(0)} > button:nth-child(${withSub + 1})`)).hover();
    await page.waitForSelector(menuLevel(1));
    assert.deepEqual(await lit(), [[table[withSub].text], []]);
    await (await page.$(`${menuLevel(1)} > button:nth-child(2)`)).hover();
    assert.deepEqual(await lit(), [[table[withSub].text], [table[withSub].entries[1]]]);
    // Moving on in the main menu with the keys closes the submenu: again one entry.
    await (await page.$(`${menuLevel(0)} > button:nth-child(${withSub + 1})`)).hover();
    await page.keyboard.press('ArrowDown');
    assert.deepEqual(await lit(), [[table[withSub + 1].text]]);
    await page.keyboard.press('Escape');
    await page.close();
});

test('the menu stays inside an 820 px window at the canvas\'s edges, beside its submenus', async () => {
    const table = menuTable();
    const { page } = await s.openViewer(browser, server.url, { width: 820, height: 700 });
    const side = await page.$eval('#canvas', (c) => c.width);
    await page.$eval('#canvas', (c) => c.scrollIntoView({ block: 'end' }));
    const size = await windowSize(page);
    for (const [x, y] of [[side - 1, side / 2], [side / 2, side - 1], [side - 1, side - 1]]) {
        await openMenu(page, x, y);
        for (let i = 0; i < table.length; ++i) {
            const [main] = await shownLists(page);
            assertInside(main.box, size, `the menu opened at (${x}, ${y})`);
            if (table[i].entries === null) continue;
            await (await page.$(`${menuLevel(0)} > button:nth-child(${i + 1})`)).hover();
            await page.waitForSelector(menuLevel(1));
            const lists = await shownLists(page);
            assert.equal(lists.length, 2, 'the menu and its submenu show');
            assertInside(lists[1].box, size, `submenu "${table[i].text}"`);
            assert.ok(!overlap(lists[0].box, lists[1].box), `submenu "${table[i].text}" leaves its menu uncovered`);
        }
        await page.keyboard.press('Escape');
    }
    await page.close();
});

test('on a touch screen the menu\'s rows are 40 px tall and a submenu never covers its menu', async () => {
    const table = menuTable();
    const { page } = await s.openViewer(browser, server.url, { touch: true, width: 390, height: 740 });
    const size = await windowSize(page);
    const c = await page.$eval('#canvas', (e) => { const r = e.getBoundingClientRect(); return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; });
    await page.touchscreen.touchStart(c.x, c.y);
    await page.waitForSelector(menuLevel(0), { timeout: 3000 });
    await page.touchscreen.touchEnd();
    const check = async (what) => {
        const lists = await shownLists(page);
        for (const l of lists) {
            assertInside(l.box, size, what);
            for (const r of l.rows) assert.ok(r.box.bottom - r.box.top >= 40, `${what}: "${r.text}" is ${r.box.bottom - r.box.top} px tall`);
        }
        for (let a = 0; a < lists.length; ++a)
            for (let b = a + 1; b < lists.length; ++b) assert.ok(!overlap(lists[a].box, lists[b].box), `${what}: no list covers another`);
        return lists;
    };
    await check('the menu');
    for (let i = 0; i < table.length; ++i) {
        if (table[i].entries === null) continue;
        const entry = await page.$(`${menuLevel(0)} > button:nth-child(${i + 1})`);
        const box = await entry.boundingBox();
        await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
        await page.waitForSelector(menuLevel(1));
        const lists = await check(`submenu "${table[i].text}"`);
        const sub = lists.find((l) => l.level === 1);
        assert.deepEqual(sub.rows.map((r) => r.text).filter((t) => table[i].entries.includes(t)), table[i].entries);
        // Back to the main menu: the Back entry where the submenu took its place.
        const back = await page.$(`${menuLevel(1)} > button.back`);
        if (back) {
            const b = await back.boundingBox();
            await page.touchscreen.tap(b.x + b.width / 2, b.y + b.height / 2);
        } else {
            await page.keyboard.press('ArrowLeft');
        }
        assert.equal(await page.$(menuLevel(1)), null);
    }
    await page.close();
});

// A press, move and release on the picture while the menu is open only closes the menu: no drag
// begins and no control point is added. The menu opened by the right button, by Ctrl-click on a
// Mac, and by the menu key.
test('closing the menu by pressing on the picture leaves the frame unchanged', async () => {
    const table = menuTable();
    let page = null;
    for (const opening of ['right button', 'menu key', 'Ctrl-click on a Mac']) {
        // One page for the first two, a Mac's for the last.
        if (opening !== 'menu key') {
            if (page) await page.close();
            ({ page } = await s.openViewer(browser, server.url, { width: 436, mac: opening === 'Ctrl-click on a Mac' }));
        }
        for (const scene of ['Reset', 'Curve & Surface > Get control points']) {
            await pick(page, scene);
            const before = await s.frameNow(page);
            const p = await canvasPoint(page, 400, 400);
            if (opening === 'right button') {
                await openMenu(page);
            } else if (opening === 'menu key') {
                await page.focus('#canvas');
                await page.keyboard.press('ContextMenu');
            } else {
                await page.mouse.move(p.x, p.y);
                await page.keyboard.down('Control');
                await page.mouse.down();
                await page.mouse.up();
                await page.keyboard.up('Control');
            }
            assert.deepEqual(await menuTexts(page, 0), table.map((item) => item.text), `the ${opening} opens the menu`);
            assert.equal(s.offPixels(await s.frameNow(page), before), 0, `opening the menu by ${opening} changes nothing`);
            await drag(page, { x: 100, y: 380 }, { x: 40, y: 400 });
            assert.equal(await page.$(menuLevel(0)), null, 'the press closes the menu');
            assert.equal(s.offPixels(await s.frameNow(page), before), 0, `${scene}, menu by ${opening}: the press changes nothing`);
        }
    }
    await page.close();
});

// ---- the state line, the picture, the console --------------------------------------------

test('the state line names what the menu and the drags have set', async () => {
    const { page } = await s.openViewer(browser, server.url, { width: 436 });
    assert.equal(await page.$eval('#state', (e) => `${e.getAttribute('role')} ${e.getAttribute('aria-live')}`), 'status polite');
    const start = { Shading: 'No shading', Culling: 'No culling', Light: 'off', Object: 'Cube',
                    'Left drag': 'MCS Transformations > Scale' };
    // Each row: picks (or a drag), then what the line says (fields not named keep their value).
    const rows = [
        [[], start],
        [['Shading > My constant shading', 'Culling > My back-face', 'Lighting > Turn on light'],
         { Shading: 'My constant shading', Culling: 'My back-face', Light: 'on', 'Left drag': 'moves nothing' }],
        [['Lighting > Translate z'], { 'Left drag': 'Lighting > Translate z' }],
        [['drag'], {}],
        [['Select Object > House', 'WCS Transformations > Translate y'], { Object: 'House', 'Left drag': 'WCS Transformations > Translate y' }],
        [['VCS Transformations > Clipping Far', 'drag'], { 'Left drag': 'VCS Transformations > Clipping Far' }],
        [['Lighting > Turn off light'], { Light: 'off', 'Left drag': 'moves nothing' }],
        [['Curve & Surface > Bezier curve rotation surface'], { Scene: 'Bezier curve rotation surface', Object: 'RBM' }],
        [['Shading > GLSL Phong shading', 'Culling > OpenGL back-face & depth buffer'],
         { Shading: 'GLSL Phong shading', Culling: 'OpenGL back-face & depth buffer' }],
        [['Shading > Texture', 'Select Object > Pyramid'], { Scene: null, Shading: 'Texture', Object: 'Pyramid' }],
        [['Lighting > Turn on light', 'Animation > Simple solar system', 'Animation > Stop animation'],
         { Scene: 'Simple solar system', Light: 'off', 'Left drag': 'moves nothing' }],
        [['Reset'], { Scene: null, ...start, 'Left drag': 'moves nothing' }],
        [['MCS Transformations > Rotate y', 'drag'], { 'Left drag': 'MCS Transformations > Rotate y' }],
    ];
    let want = {};
    for (const [steps, changes] of rows) {
        for (const step of steps) {
            if (step === 'drag') await drag(page, { x: 400, y: 400 }, { x: 350, y: 400 });
            else await pick(page, step);
        }
        want = { ...want, ...changes };
        const line = await page.$eval('#state', (e) => e.textContent);
        const expected = ['Scene', 'Shading', 'Culling', 'Light', 'Object', 'Left drag']
            .filter((k) => want[k] !== undefined && want[k] !== null).map((k) => `${k}: ${want[k]}.`).join(' ');
        assert.equal(line, expected, `after ${steps.join(', ') || 'start-up'}`);
    }
    await page.close();
});

test('"Save picture" downloads the frame as a PNG named after the state, pixel for pixel', async () => {
    const { PNG } = require('pngjs');
    const os = require('node:os');
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'korvath-save-'));
    const { page } = await s.openViewer(browser, server.url, { width: 436 });
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir, eventsEnabled: true });
    const cases = [
        [['Shading > My constant shading', 'Culling > My back-face', 'Lighting > Turn on light'], 'korvath-world-constant-own-light-on.png'],
        [['Reset', 'Curve & Surface > Get control points'], 'korvath-control-points.png'],
        [['Select Object > Pyramid', 'MCS Transformations > Rotate y', 'drag'], 'korvath-world-wire-none-light-off.png'],
    ];
    try {
        for (const [steps, name] of cases) {
            for (const step of steps) {
                if (step === 'drag') await drag(page, { x: 400, y: 400 }, { x: 300, y: 400 });
                else await pick(page, step);
            }
            const done = new Promise((resolve) => {
                const seen = (e) => {
                    if (e.state !== 'completed') return;
                    session.off('Browser.downloadProgress', seen);
                    resolve();
                };
                session.on('Browser.downloadProgress', seen);
            });
            const names = new Promise((resolve) => session.once('Browser.downloadWillBegin', (e) => resolve(e.suggestedFilename)));
            await page.click('#save-button');
            assert.equal(await names, name);
            await done;
            const png = PNG.sync.read(fs.readFileSync(path.join(dir, name)));
            const frame = await page.evaluate(() => window.korvath.frame());
            const rgba = Buffer.from(frame.rgba, 'base64');
            assert.deepEqual([png.width, png.height], [frame.width, frame.height]);
            assert.ok(png.data.equals(rgba), `${name}: the saved pixels are the frame's`);
            for (const f of fs.readdirSync(dir)) fs.rmSync(path.join(dir, f));
        }
    } finally {
        fs.rmSync(dir, { recursive: true, force: true });
        await page.close();
    }
});
