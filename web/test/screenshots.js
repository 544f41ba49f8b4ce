// Regenerates the README's pictures of the browser page: the page as a laptop shows it (1366 x
// 657, the menu open on the lit, smoothly shaded world) and as a phone held upright shows it
// (390 x 844 at pixel ratio 2, the textured solar system), in headless Chromium from a server of
// its own on 127.0.0.1.
//   node web/test/screenshots.js   (after scripts/web.sh; writes docs/web-laptop.png and
//                                   docs/web-phone.png)
'use strict';

const path = require('node:path');
const s = require('./support.js');

const docs = path.resolve(__dirname, '..', '..', 'docs');

async function main() {
    const server = await s.startServer();
    const browser = await s.launchChromium();
    try {
        const laptop = (await s.openViewer(browser, server.url, { width: 1366, height: 657 })).page;
        for (const label of ['Shading > OpenGL smooth shading', 'Lighting > Turn on light'])
            await s.pick(laptop, label);
        await s.openMenu(laptop, 420, 160);
        const shading = (await laptop.$$(`${s.menuLevel(0)} > button`))[
            (await s.menuTexts(laptop, 0)).indexOf('Shading')];
        await shading.hover();
        await laptop.waitForSelector(s.menuLevel(1));
        await laptop.screenshot({ path: path.join(docs, 'web-laptop.png') });

        const phone = (await s.openViewer(browser, server.url, { width: 390, height: 844, ratio: 2, touch: true })).page;
        for (const label of ['Shading > Texture', 'Animation > Simple solar system'])
            await s.pick(phone, label);
        // Stopped where the earth is clear of the sun, as the gallery shows it.
        await phone.evaluate(() => new Promise((done) => setTimeout(done, 1500)));
        await s.pick(phone, 'Animation > Stop animation');
        await phone.screenshot({ path: path.join(docs, 'web-phone.png') });
    } finally {
        await browser.close();
        await server.close();
    }
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
