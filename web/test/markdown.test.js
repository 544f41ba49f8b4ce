// The tour's Markdown-to-HTML converter (web/tour/markdown.js), case by case, without a browser.
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test } = require('node:test');
const { toHtml, toPage } = require('../tour/markdown.js');

const cases = [
    ['heading levels', '# One\n\n## Two: *a*', '<h1>One</h1>\n<h2>Two: <em>a</em></h2>\n'],
    ['a paragraph keeps its lines', 'a\nb\n\nc', '<p>a\nb</p>\n<p>c</p>\n'],
    ['text is escaped', 'A > B & "C" <b>', '<p>A &gt; B &amp; &quot;C&quot; &lt;b&gt;</p>\n'],
    ['a line of raw HTML passes', '<a id="step-1"></a>\n\n## S', '<a id="step-1"></a>\n<h2>S</h2>\n'],
    ['list items with continuation lines', 'Say:\n\n- **x.** one\n  more\n- two\n\nend',
     '<p>Say:</p>\n<ul>\n<li><strong>x.</strong> one\nmore</li>\n<li>two</li>\n</ul>\n<p>end</p>\n'],
    ['links and images', '[the tour](tour.html#step-2) ![A & B](images/a.png)',
     '<p><a href="tour.html#step-2">the tour</a> <img src="images/a.png" alt="A &amp; B"></p>\n'],
    ['images one per line stay in one paragraph', '![a](a.png)\n![b](b.png)',
     '<p><img src="a.png" alt="a">\n<img src="b.png" alt="b"></p>\n'],
    ['code spans are literal', '`*x* [y](z) <w>` and *e*',
     '<p><code>*x* [y](z) &lt;w&gt;</code> and <em>e</em></p>\n'],
    ['a fenced block is literal', '```sh\na < b\n# not a heading\n```',
     '<pre><code>a &lt; b\n# not a heading</code></pre>\n'],
];

for (const [name, markdown, html] of cases)
    test(name, () => assert.equal(toHtml(markdown), html));

// The installed copy and the browser page's copy of one text: passages for one of them only.
const marked = 'a\n\n<!-- native-only -->\nRun `korvath --gallery DIR`.\n<!-- end native-only -->\n' +
    '<!-- browser-only\nThe picture *shows* it.\n-->\n\n<!-- a note\nfor the writers -->\nb';
const copies = [
    ['the installed copy keeps native-only passages and leaves comments out', {},
     '<p>a</p>\n<p>Run <code>korvath --gallery DIR</code>.</p>\n<p>b</p>\n'],
    ['the browser copy shows browser-only passages instead', { browser: true },
     '<p>a</p>\n<p>The picture <em>shows</em> it.</p>\n<p>b</p>\n'],
];
for (const [name, options, html] of copies)
    test(name, () => assert.equal(toHtml(marked, options), html));

test('the page is titled by the first heading and links back to the viewer', () => {
    const page = toPage('# A & B\n\ntext');
    assert.match(page, /<title>A &amp; B<\/title>/);
    assert.match(page, /<a href="index.html">/);
    assert.match(page, /<h1>A &amp; B<\/h1>/);
});

// The native build makes the installed tour's page with cmake/TourHtml.cmake, which must read
// the Markdown as this converter does: every case above, the marked passages, the tour itself
// and the README.
test('cmake/TourHtml.cmake gives the same HTML as this converter', () => {
    const root = path.join(__dirname, '..', '..');
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'korvath-tour-html-'));
    try {
        const inputs = cases.map(([name, markdown]) => [name, markdown]);
        inputs.push(['native-only and browser-only passages', marked]);
        for (const doc of ['docs/tour.md', 'README.md'])
            inputs.push([doc, fs.readFileSync(path.join(root, doc), 'utf8')]);
        for (const [name, markdown] of inputs) {
            const md = path.join(dir, 'in.md');
            const html = path.join(dir, 'out.html');
            fs.writeFileSync(md, markdown);
            execFileSync('cmake', [`-DIN=${md}`, `-DOUT=${html}`, '-DBODY_ONLY=ON', '-P',
                path.join(root, 'cmake', 'TourHtml.cmake')]);
            assert.equal(fs.readFileSync(html, 'utf8'), toHtml(markdown), name);
        }
    } finally {
        fs.rmSync(dir, { recursive: true, force: true });
    }
});
