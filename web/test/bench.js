// The browser build's figures, from one run: the size of korvath.js + korvath.wasm, the time from
// navigation to the first frame in headless Chromium, and for each animation at 800 x 800 the
// frame rate and the time to draw and finish a frame in Firefox ESR (Mesa's llvmpipe under the
// display in DISPLAY) and in headless Chromium (SwiftShader), beside the native viewer's frame of
// the same animation (animation_frame, Mesa under the same display; the lower of a run before
// and one after the browsers'). Times and rates are set
// against baselines of the same run: the page's own load event, the rate at which the same browser
// runs requestAnimationFrame with no animation, and the native frame.
//
// A browser frame's time is that of the page drawing the animation's frame (korvath_draw_frame)
// and reading one pixel back, which waits until the frame is finished: the counterpart of the
// native frame's display() and glFinish. It is the mean over a block of frames drawn back to
// back (Firefox's clock is coarse), the median of kBlocks blocks.
// Prints a Markdown table for docs/performance.md; reports and does not fail: a figure it cannot
// get is printed as such.
//   node web/test/bench.js   (after scripts/web.sh, under web/test/run.sh's display or another;
//                             KORVATH_MENU_SHAPE as for the tests, KORVATH_ANIMATION_FRAME for
//                             the native program, default build/ci/animation_frame)
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const s = require('./support.js');

const kLoads = 5;          // page loads timed; the median is reported
const kSeconds = 4;        // each animation's frames are counted for this long
const kBlocks = 5;         // blocks of frames timed back to back
const kBlockFrames = 20;   // frames in a block
const kNativeFrames = 200; // native frames timed per animation

// requestAnimationFrame calls per second in the page over `seconds`.
const frameRate = (page, seconds) => page.evaluate((ms) => new Promise((done) => {
    let n = 0;
    let start = 0;
    const tick = (t) => {
        if (start === 0) start = t;
        else ++n;
        if (t - start < ms) requestAnimationFrame(tick);
        else done((n * 1000) / (t - start));
    };
    requestAnimationFrame(tick);
}), seconds * 1000);

// Milliseconds to draw the frame shown now and finish it: the median over the blocks of the
// mean over a block.
const frameTime = (page) => page.evaluate((blocks, frames) => {
    const gl = document.getElementById('canvas').getContext('webgl2');
    const pixel = new Uint8Array(4);
    const frame = () => {
        Module._korvath_draw_frame();
        gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
    };
    for (let i = 0; i < frames; ++i) frame();
    const means = [];
    for (let b = 0; b < blocks; ++b) {
        const start = performance.now();
        for (let i = 0; i < frames; ++i) frame();
        means.push((performance.now() - start) / frames);
    }
    means.sort((a, b) => a - b);
    return means[Math.floor(blocks / 2)];
}, kBlocks, kBlockFrames);

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const pick = (page, menu, value) => page.evaluate((m, v) => Module._kglut_menu_pick(m, v), menu, value);

// The animations, each started from the Animation menu in the menu's order, then the solar
// system once more under "Shading" > "Texture"; each row: {name, fps, ms}.
async function animationFigures(page) {
    const tree = await page.evaluate(() => window.korvath.menuTree());
    const submenu = (label) => tree.entries.find((e) => e.label === label).submenu;
    const animation = submenu('Animation');
    const shading = submenu('Shading');
    const shape = s.menuShape(execFileSync(process.env.KORVATH_MENU_SHAPE || 'build/ci/menu_shape', { encoding: 'utf8' }));
    const stop = animation.entries.find((e) => e.label === 'Stop animation');
    const runs = shape.find((item) => item.text === 'Animation').entries
        .filter((entry) => entry !== stop.label).map((entry) => ({ entry, name: `"${entry}"` }));
    runs.push({ entry: 'Simple solar system', name: '"Simple solar system", textured', shading: 'Texture' });
    const rows = [];
    for (const run of runs) {
        if (run.shading) await pick(page, shading.menu, shading.entries.find((e) => e.label === run.shading).value);
        await pick(page, animation.menu, animation.entries.find((e) => e.label === run.entry).value);
        const fps = await frameRate(page, kSeconds);
        const ms = await frameTime(page);
        rows.push({ name: run.name, fps, ms });
        await pick(page, animation.menu, stop.value);
    }
    return rows;
}

// The native frames, in the same order as animationFigures' rows; null when there are none.
function nativeFigures() {
    const program = process.env.KORVATH_ANIMATION_FRAME || 'build/ci/animation_frame';
    try {
        const out = execFileSync(program, [String(kNativeFrames)], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'inherit'] });
        return out.trim().split('\n').map((line) => JSON.parse(line).median_ms);
    } catch (e) {
        console.error(`bench: no native figures from ${program}: ${e.message}`);
        return null;
    }
}

// The figures of one browser, or null with the reason on standard error.
async function browserFigures(name, launch, server) {
    let browser;
    try {
        browser = await launch();
        const { page } = await s.openViewer(browser, server.url);
        const still = await frameRate(page, kSeconds);
        const rows = await animationFigures(page);
        const version = await browser.version();
        await page.close();
        return { version, still, rows };
    } catch (e) {
        console.error(`bench: no figures from ${name}: ${e.message}`);
        return null;
    } finally {
        if (browser) await browser.close();
    }
}

const load = () => os.loadavg().map((x) => x.toFixed(2)).join(' ');

(async () => {
    const size = fs.statSync(path.join(s.site, 'korvath.js')).size + fs.statSync(path.join(s.site, 'korvath.wasm')).size;
    const server = await s.startServer();
    const loadBefore = load();
    const out = [];
    try {
        const firsts = [];
        const loads = [];
        let canvas = '?';
        const chromium = await s.launchChromium();
        try {
            for (let i = 0; i < kLoads; ++i) {
                const { page } = await s.openViewer(chromium, server.url);
                firsts.push(await page.evaluate(() => window.korvath.firstFrame));
                loads.push(await page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd));
                canvas = await page.$eval('#canvas', (c) => `${c.width} × ${c.height}`);
                await page.close();
            }
        } finally {
            await chromium.close();
        }

        // The native frames are timed before and after the browsers' and the lower of the two
        // taken: a neighbour's burst on a shared machine lengthens one of them, seldom both.
        const nativeBefore = nativeFigures();
        const firefox = process.env.DISPLAY ? await browserFigures('Firefox', s.launchFirefox, server) : null;
        if (!process.env.DISPLAY) console.error('bench: no display for Firefox or the native viewer');
        const chrome = await browserFigures('Chromium', s.launchChromium, server);
        const nativeAfter = nativeFigures();
        const native = nativeBefore && nativeAfter ? nativeBefore.map((x, i) => Math.min(x, nativeAfter[i]))
            : nativeBefore || nativeAfter;

        out.push(`Run ${new Date().toISOString().replace(/\.\d+Z$/, 'Z')}; ${firefox ? firefox.version : 'no Firefox'} ` +
                 `(WebGL2 on llvmpipe under Xvfb), ${chrome ? chrome.version : 'no Chromium'} headless (WebGL2 on ` +
                 `SwiftShader), native viewer under the same Xvfb; canvas and window ${canvas}; ` +
                 `load average ${loadBefore} at the start, ${load()} at the end.`, '');
        out.push('| measure | figure | baseline in the same run | goal |', '|---|---|---|---|');
        out.push(`| \`korvath.js\` + \`korvath.wasm\` | ${(size / 1024).toFixed(0)} KB | | ≤ 600 KB |`);
        out.push(`| navigation to the first frame (median of ${kLoads} loads) | ${median(firsts).toFixed(0)} ms | ` +
                 `page's load event ${median(loads).toFixed(0)} ms (${(median(firsts) / median(loads)).toFixed(2)}×) | ≤ 2000 ms |`);
        out.push('');
        const fmt = (x, digits) => (x === undefined || x === null ? '–' : x.toFixed(digits));
        const cell = (fig, i, nat) => {
            if (!fig) return '– | –';
            const r = fig.rows[i];
            const ratio = nat ? ` (${(r.ms / nat).toFixed(2)}×)` : '';
            return `${fmt(r.fps, 1)} | ${fmt(r.ms, 1)} ms${ratio}`;
        };
        out.push('| animation | Firefox: frames/s | Firefox: ms a frame (× native) | Chromium: frames/s | ' +
                 'Chromium: ms a frame (× native) | native: ms a frame (frames/s) |');
        out.push('|---|---|---|---|---|---|');
        const names = (firefox || chrome || { rows: [] }).rows.map((r) => r.name);
        names.forEach((name, i) => {
            const nat = native ? native[i] : null;
            out.push(`| ${name} | ${cell(firefox, i, nat)} | ${cell(chrome, i, nat)} | ` +
                     `${nat ? `${nat.toFixed(1)} ms (${(1000 / nat).toFixed(0)})` : '–'} |`);
        });
        const still = [firefox && `Firefox ${firefox.still.toFixed(1)}`, chrome && `Chromium ${chrome.still.toFixed(1)}`]
            .filter(Boolean).join(', ');
        out.push('', `With nothing animating, requestAnimationFrame runs at ${still || '–'} frames per second. ` +
                 'Goal: ≥ 55 frames per second, and ≤ 1.5× the native frame.');
    } finally {
        await server.close();
    }
    console.log(out.join('\n'));
})().catch((e) => { console.error(e); process.exit(0); });
