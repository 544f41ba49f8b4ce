// The browser build's figures, from one run: the size of korvath.js + korvath.wasm, the time from
// navigation to the first frame in headless Chromium, and the frame rate of each animation at
// 800 x 800. Times and rates are set against baselines of the same run: the page's own load
// event, and the rate at which the same browser runs requestAnimationFrame with no animation.
// Prints a Markdown table for docs/performance.md; reports and does not fail.
//   node web/test/bench.js   (after scripts/web.sh; KORVATH_MENU_SHAPE as for the tests)
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const s = require('./support.js');

const kLoads = 5;          // page loads timed; the median is reported
const kSeconds = 4;        // each animation's frames are counted for this long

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

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

(async () => {
    const size = fs.statSync(path.join(s.site, 'korvath.js')).size + fs.statSync(path.join(s.site, 'korvath.wasm')).size;
    const server = await s.startServer();
    const browser = await s.launchChromium();
    const rows = [];
    try {
        const firsts = [];
        const loads = [];
        for (let i = 0; i < kLoads; ++i) {
            const { page } = await s.openViewer(browser, server.url);
            firsts.push(await page.evaluate(() => window.korvath.firstFrame));
            loads.push(await page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd));
            await page.close();
        }

        const { page } = await s.openViewer(browser, server.url);
        const still = await frameRate(page, kSeconds);
        const tree = await page.evaluate(() => window.korvath.menuTree());
        const animation = tree.entries.find((e) => e.label === 'Animation').submenu;
        const shape = s.menuShape(execFileSync(process.env.KORVATH_MENU_SHAPE || 'build/ci/menu_shape', { encoding: 'utf8' }));
        const stop = animation.entries.find((e) => e.label === 'Stop animation');
        const rates = [];
        for (const entry of shape.find((item) => item.text === 'Animation').entries) {
            if (entry === stop.label) continue;
            const row = animation.entries.find((e) => e.label === entry);
            await page.evaluate((m, v) => Module._kglut_menu_pick(m, v), animation.menu, row.value);
            rates.push({ entry, fps: await frameRate(page, kSeconds) });
            await page.evaluate((m, v) => Module._kglut_menu_pick(m, v), animation.menu, stop.value);
        }
        const canvas = await page.$eval('#canvas', (c) => `${c.width} × ${c.height}`);
        await page.close();

        const version = await browser.version();
        const load = os.loadavg().map((x) => x.toFixed(2)).join(' ');
        rows.push(`Run ${new Date().toISOString().replace(/\.\d+Z$/, 'Z')} in ${version}, headless, ` +
                  `WebGL2 on SwiftShader; canvas ${canvas}; load average ${load}.`, '');
        rows.push('| measure | figure | baseline in the same run | goal |', '|---|---|---|---|');
        rows.push(`| \`korvath.js\` + \`korvath.wasm\` | ${(size / 1024).toFixed(0)} KB | | ≤ 600 KB |`);
        rows.push(`| navigation to the first frame (median of ${kLoads} loads) | ${median(firsts).toFixed(0)} ms | ` +
                  `page's load event ${median(loads).toFixed(0)} ms (${(median(firsts) / median(loads)).toFixed(2)}×) | ≤ 2000 ms |`);
        for (const r of rates)
            rows.push(`| "${r.entry}", frames per second over ${kSeconds} s | ${r.fps.toFixed(1)} | ` +
                      `no animation ${still.toFixed(1)} (${(r.fps / still).toFixed(2)}×) | ≥ 30 |`);
    } finally {
        await browser.close();
        await server.close();
    }
    console.log(rows.join('\n'));
})().catch((e) => { console.error(e); process.exit(1); });
