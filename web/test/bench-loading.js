// The page's loading, from one run: the time from navigation to the first frame in headless
// Chromium on DevTools' "Fast 3G" and "Fast 4G" network profiles (puppeteer's
// PredefinedNetworkConditions, emulated through CDP), each against the same page unthrottled in
// the same run, with the time until the program has read the images (which come after the first
// frame: it shows none of them) and the bytes fetched before the first frame and in all, the
// browser's cache off. Checks that the first frame drawn on each profile is the unthrottled one,
// pixel for pixel. Prints a Markdown table for docs/performance.md; reports and does not fail on
// a figure; exits non-zero when a first frame differs or the page does not load.
//   node web/test/bench-loading.js   (after scripts/web.sh)
'use strict';

const os = require('node:os');
const { PredefinedNetworkConditions } = require('puppeteer-core');
const s = require('./support.js');

const kLoads = 5;  // page loads timed on each profile; the median is reported
const kProfiles = [
    { name: 'unthrottled', conditions: null, goalMs: null },
    { name: 'Fast 4G', conditions: PredefinedNetworkConditions['Fast 4G'], goalMs: 1500 },
    { name: 'Fast 3G', conditions: PredefinedNetworkConditions['Fast 3G'], goalMs: 6000 },
];

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// One load of the page on `conditions` (null: none): the first frame's and the images' times
// since navigation began, the bytes fetched (bodies and headers, as received) until the first
// frame and in all, and the first frame itself.
async function load(browser, url, conditions) {
    const page = await browser.newPage();
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    if (conditions) {
        await cdp.send('Network.emulateNetworkConditions', {
            offline: false,
            latency: conditions.latency,
            downloadThroughput: conditions.download,
            uploadThroughput: conditions.upload,
        });
    }
    await page.goto(url, { waitUntil: 'domcontentloaded', timeout: 120000 });
    // Both asked for at once, before the program runs: ready is resolved once it has the images.
    const [firstMs, imagesMs] = await Promise.all([
        page.evaluate(() => window.korvath.firstFrame),
        page.evaluate(() => window.korvath.ready.then(() => performance.now())),
    ]);
    const frame = await s.frameNow(page);
    const bytes = await page.evaluate((t) => {
        const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
        const sum = (list) => list.reduce((n, e) => n + e.transferSize, 0);
        return { first: sum(entries.filter((e) => e.responseEnd <= t)), all: sum(entries) };
    }, firstMs);
    await page.close();
    return { firstMs, imagesMs, bytes, frame };
}

(async () => {
    const server = await s.startServer();
    const browser = await s.launchChromium();
    const rows = [];
    const failures = [];
    try {
        // One load first, not counted: the browser's first page costs more than any after it.
        await load(browser, server.url, null);
        const results = [];
        for (const profile of kProfiles) {
            const loads = [];
            for (let i = 0; i < kLoads; ++i) loads.push(await load(browser, server.url, profile.conditions));
            results.push({ profile, loads });
        }
        const base = median(results[0].loads.map((l) => l.firstMs));
        const reference = results[0].loads[0].frame;

        const version = await browser.version();
        const loadAverage = os.loadavg().map((x) => x.toFixed(2)).join(' ');
        rows.push(`Run ${new Date().toISOString().replace(/\.\d+Z$/, 'Z')} in ${version}, headless, ` +
                  `WebGL2 on SwiftShader, cache off; load average ${loadAverage}.`, '');
        rows.push('| network | navigation to the first frame (median of ' + kLoads + ' loads) | ' +
                  'against unthrottled in the same run | goal | bytes fetched before it | ' +
                  'the images read, since navigation (median) | bytes fetched in all | first frame as unthrottled |',
                  '|---|---|---|---|---|---|---|---|');
        for (const { profile, loads } of results) {
            const first = median(loads.map((l) => l.firstMs));
            const images = median(loads.map((l) => l.imagesMs));
            const firstBytes = median(loads.map((l) => l.bytes.first));
            const allBytes = median(loads.map((l) => l.bytes.all));
            const off = Math.max(...loads.map((l) => s.offPixels(l.frame, reference)));
            if (off !== 0) failures.push(`${profile.name}: a first frame has ${off} pixels off the unthrottled one`);
            const c = profile.conditions;
            const label = c ? `"${profile.name}" (${(c.download * 8 / 1e6).toFixed(2)} Mbit/s down, ${c.latency} ms latency)`
                            : 'unthrottled (127.0.0.1)';
            rows.push(`| ${label} | ${first.toFixed(0)} ms | ${(first / base).toFixed(2)}× | ` +
                      `${profile.goalMs ? `≤ ${profile.goalMs} ms` : ''} | ${(firstBytes / 1024).toFixed(0)} KB | ` +
                      `${images.toFixed(0)} ms | ${(allBytes / 1024).toFixed(0)} KB | ` +
                      `${off === 0 ? 'yes' : `no, ${off} pixels off`} |`);
        }
    } finally {
        await browser.close();
        await server.close();
    }
    console.log(rows.join('\n'));
    if (failures.length > 0) {
        console.error(failures.join('\n'));
        process.exit(1);
    }
})().catch((e) => { console.error(e); process.exit(1); });
