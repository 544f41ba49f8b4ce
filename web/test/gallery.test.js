// Every gallery state rendered in Firefox ESR (WebGL2 on Mesa's llvmpipe under the tests' Xvfb)
// through the page's gallery hook, against the native golden images: at most 128 pixels per frame
// with a channel off by more than 2 levels. The rule must also tell a frame from its neighbour
// and from itself moved by one pixel. KORVATH_WEB_REPORT, when set, names a JSON file that gets
// every frame's count.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const { test, before, after } = require('node:test');
const s = require('./support.js');

let server;
let browser;

before(async () => {
    server = await s.startServer();
    browser = await s.launchFirefox();
});

after(async () => {
    if (browser) await browser.close();
    if (server) await server.close();
});

test('every gallery state matches its golden image', async () => {
    const { page, lines } = await s.openViewer(browser, server.url);
    const count = await page.evaluate(() => window.korvath.galleryCount());
    const goldenFiles = fs.readdirSync(s.golden).filter((f) => f.endsWith('.png'));
    assert.equal(count, goldenFiles.length, 'a golden image for every state');

    const results = [];
    const failures = [];
    let previous = null;
    for (let i = 0; i < count; ++i) {
        // In order from a fresh page, as the native gallery renders them.
        const file = await page.evaluate((n) => window.korvath.galleryFile(n), i);
        const frame = await s.galleryFrame(page, i);
        const reference = s.readGolden(file);
        const off = s.offPixels(frame, reference);
        results.push({ file, off });
        if (off > s.kMaxOffPixels) failures.push(`${file}: ${off} pixels off`);

        // The rule sees a one-pixel shift wherever the golden image itself would show one.
        const shiftOfGolden = s.offPixels(s.shiftedRight(reference), reference);
        if (shiftOfGolden > s.kMaxOffPixels && s.passesRule(s.shiftedRight(frame), reference))
            failures.push(`${file}: the frame moved one pixel still passes`);
        if (i === 0)
            assert.ok(shiftOfGolden > s.kMaxOffPixels, 'a moved first frame is told apart at all');
        // And a neighbouring state's frame, wherever the two golden images differ.
        if (previous !== null && !s.passesRule(previous.reference, reference) &&
            s.passesRule(frame, previous.reference))
            failures.push(`${file}: passes against the golden image of ${previous.file} too`);
        previous = { file, reference };
    }
    const report = process.env.KORVATH_WEB_REPORT;
    if (report) fs.writeFileSync(report, JSON.stringify({ browser: await browser.version(), results }, null, 1));
    const worst = results.reduce((w, r) => (r.off > w.off ? r : w));
    console.log(`gallery: ${count} states, ${results.filter((r) => r.off === 0).length} identical, ` +
                `worst ${worst.file} with ${worst.off} pixels off (${await browser.version()})`);
    assert.deepEqual(failures, [], lines.join('\n'));
    await page.close();
});

test('the rule fails on a frame moved by one pixel and on a neighbouring state', () => {
    // The rule itself, on the golden images alone: the frame passes, the frame moved by one
    // pixel and the next shading's frame fail.
    const world = s.readGolden('world-flat-opengl-light-on.png');
    assert.ok(s.passesRule(world, world));
    assert.ok(!s.passesRule(s.shiftedRight(world), world));
    assert.ok(!s.passesRule(world, s.readGolden('world-smooth-opengl-light-on.png')));
});
