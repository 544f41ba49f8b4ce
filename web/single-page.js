#!/usr/bin/env node
// node web/single-page.js PROGRAM OUTPUT
//
// Writes korvath.html, the page that runs opened as a file (file://), where Chromium refuses a
// page every fetch: web/index.html with its style, its script, PROGRAM (korvath-single.js, the
// program with its wasm inside it) and the BMP images of the texture/ folder beside OUTPUT
// (base64, by the names the program opens them by) written into the page itself. The page's
// script takes the program and the images from the page when they are there.
'use strict';

const fs = require('node:fs');
const path = require('node:path');

function fail(message) {
    console.error('single-page: ' + message);
    process.exit(1);
}

if (process.argv.length !== 4) fail('usage: node web/single-page.js PROGRAM OUTPUT');
const [program, output] = process.argv.slice(2);
const read = (file) => fs.readFileSync(file, 'utf8');

// Text inside <script> or <style> ends at the first closing tag, and "<!--" changes how a
// script's text is read; neither may be in what is put there.
function inline(text, tag, what) {
    if (new RegExp('</' + tag, 'i').test(text) || text.includes('<!--'))
        fail(`${what} holds "</${tag}" or "<!--" and cannot be put inside the page`);
    return text;
}

const textures = path.join(path.dirname(output), 'texture');
const images = {};
for (const name of fs.readdirSync(textures).filter((f) => f.endsWith('.bmp')).sort())
    images['texture/' + name] = fs.readFileSync(path.join(textures, name)).toString('base64');
if (Object.keys(images).length === 0) fail(`no images in ${textures}`);

let page = read(path.join(__dirname, 'index.html'));
function replaceOnce(pattern, replacement) {
    const found = page.match(new RegExp(pattern, 'g'));
    if (!found || found.length !== 1) fail(`web/index.html: expected one ${pattern}`);
    // A function, so that "$" in the replacement is taken as it is.
    page = page.replace(new RegExp(pattern), () => replacement);
}
replaceOnce('<link rel="stylesheet" href="korvath-page.css">\n',
            '<style>\n' + inline(read(path.join(__dirname, 'korvath-page.css')), 'style', 'korvath-page.css') +
            '</style>\n');
// Nothing is fetched, so nothing is preloaded.
replaceOnce('<link rel="preload" href="korvath.js.gz"[^>]*>\n', '');
replaceOnce('<link rel="preload" href="korvath.wasm.gz"[^>]*>\n', '');
// The message that sends a page opened as a file here is never needed here.
replaceOnce('<div id="file-refused"[^]*?</div>\n', '');
replaceOnce('<script src="korvath-page.js"></script>\n',
            // The program is run by the page's script once Module is set up.
            '<script type="text/plain" id="korvath-program">\n' +
            inline(read(program), 'script', program) + '</script>\n' +
            '<script>\nwindow.korvathEmbedded = ' + JSON.stringify({ images }) + ';\n</script>\n' +
            '<script>\n' + inline(read(path.join(__dirname, 'korvath-page.js')), 'script', 'korvath-page.js') +
            '</script>\n');

fs.writeFileSync(output + '.part', page);
fs.renameSync(output + '.part', output);
