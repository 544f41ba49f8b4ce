// The pages opened as files (file://), with no server. korvath.html, the page in one file,
// reads all six images from itself and draws the first frame: in Firefox ESR, where frames match
// Mesa's, the golden first frame by the gallery's rule (and a textured state its golden image);
// in headless Chromium, whose software rasteriser draws lines a little apart from Mesa's, the
// very frame the served page draws in the same browser. index.html still runs as a file in
// Firefox. Opened as a file in Chromium, which refuses such a page its files, index.html says to
// open korvath.html instead of loading for ever.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { test } = require('node:test');
const s = require('./support.js');

const fileUrl = (name) => pathToFileURL(path.join(s.site, name)).href;
// The state the viewer starts in, by its gallery name.
const kFirstFrame = 'world-wire-none-light-off.png';
const kTextured = 'solar-texture.png';

// Each browser with the pages it runs opened as files: korvath.html in both, index.html in
// Firefox, which lets such a page read the files beside it.
for (const [name, launch, pages, checkTextured] of [
    ['Firefox ESR', s.launchFirefox, ['korvath.html', 'index.html'], true],
    ['Chromium', s.launchChromium, ['korvath.html'], false],
]) {
    test(`${pages.join(' and ')} opened as a file: the first frame in ${name}`, async () => {
        const browser = await launch();
        try {
            for (const file of pages) {
                const { page, lines } = await s.openViewer(browser, fileUrl(file));
                const frame = await s.frameNow(page);
                if (checkTextured) {
                    const off = s.offPixels(frame, s.readGolden(kFirstFrame));
                    console.log(`${file} in ${name}: ${off} pixels off ${kFirstFrame}`);
                    assert.ok(off <= s.kMaxOffPixels, `${file}: ${off} pixels off ${kFirstFrame}\n${lines.join('\n')}`);
                } else {
                    const server = await s.startServer();
                    try {
                        const served = await s.openViewer(browser, server.url);
                        const off = s.offPixels(frame, await s.frameNow(served.page));
                        await served.page.close();
                        assert.equal(off, 0, `${file}: ${off} pixels off the served page's first frame\n${lines.join('\n')}`);
                    } finally {
                        await server.close();
                    }
                }
                assert.deepEqual(lines.filter((l) => /can't open|No such file/.test(l)), [], `${file}: every image is read`);
                if (checkTextured) {
                    const count = await page.evaluate(() => window.korvath.galleryCount());
                    const files = [];
                    for (let i = 0; i < count; ++i) files.push(await page.evaluate((n) => window.korvath.galleryFile(n), i));
                    const frame = await s.galleryFrame(page, files.indexOf(kTextured));
                    const texturedOff = s.offPixels(frame, s.readGolden(kTextured));
                    assert.ok(texturedOff <= s.kMaxOffPixels, `${file}: ${texturedOff} pixels off ${kTextured}`);
                }
                await page.close();
            }
        } finally {
            await browser.close();
        }
    });
}

test('index.html opened as a file in Chromium says to open korvath.html', async () => {
    const browser = await s.launchChromium();
    try {
        const page = await browser.newPage();
        await page.goto(fileUrl('index.html'), { waitUntil: 'load' });
        await page.waitForSelector('#file-refused', { visible: true });
        const shown = await page.evaluate(() => ({
            loading: !document.getElementById('status').hidden,
            canvas: !document.getElementById('canvas').hidden,
            text: document.getElementById('file-refused').textContent.replace(/\s+/g, ' '),
            link: document.querySelector('#file-refused a').href,
        }));
        assert.equal(shown.loading, false, '"Loading Korvath…" is gone');
        assert.equal(shown.canvas, false, 'no black square');
        assert.match(shown.text, /Open korvath\.html, in the same folder, instead/);
        assert.equal(shown.link, fileUrl('korvath.html'));
        await assert.rejects(page.evaluate(() => window.korvath.ready));
    } finally {
        await browser.close();
    }
});
