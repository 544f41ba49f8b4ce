// The tour's Markdown as an HTML page:
//   node web/tour/markdown.js [--browser] IN.md OUT.html
// Covers what the tour is written in, no more: ATX headings, paragraphs, "- " lists with
// indented continuation lines, fenced code, lines of raw HTML (the steps' anchors), HTML
// comments (left out), and inline links, images, **strong**, *emphasis* and `code`. Everything
// else is text, escaped.
//
// A passage that only a reader of the installed program can use (a command line, the source
// tree) stands between the lines "<!-- native-only -->" and "<!-- end native-only -->"; what a
// reader of the browser page reads instead stands in a comment of its own, from the line
// "<!-- browser-only" to the line "-->", which Markdown viewers do not show. --browser (the
// browser build's copy) leaves the first out and shows the second; without it, the other way
// round.
'use strict';

const fs = require('node:fs');

const escapeHtml = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');

// One line's worth of inline Markdown. Code spans are cut out first so that nothing inside them
// is read as a link or emphasis.
function inline(text) {
    return text.split(/(`[^`]+`)/).map((part, i) => {
        if (i % 2 === 1) return `<code>${escapeHtml(part.slice(1, -1))}</code>`;
        return escapeHtml(part)
            .replace(/!\[([^\]]*)\]\(([^)\s]+)\)/g, '<img src="$2" alt="$1">')
            .replace(/\[([^\]]+)\]\(([^)\s]+)\)/g, '<a href="$2">$1</a>')
            .replace(/\*\*([^*]+)\*\*/g, '<strong>$1</strong>')
            .replace(/\*([^*\s][^*]*)\*/g, '<em>$1</em>');
    }).join('');
}

// The lines meant for the copy (browser or not), without HTML comments: a comment line, or the
// lines of a comment from its "<!--" to its "-->".
function linesFor(markdown, browser) {
    const out = [];
    let nativeOnly = false;
    const lines = markdown.replace(/\r\n?/g, '\n').split('\n');
    for (let i = 0; i < lines.length; ++i) {
        const line = lines[i];
        const marker = line.trim();
        if (marker === '<!-- native-only -->') {
            nativeOnly = true;
        } else if (marker === '<!-- end native-only -->') {
            nativeOnly = false;
        } else if (nativeOnly && browser) {
            // left out
        } else if (marker === '<!-- browser-only') {
            for (++i; i < lines.length && lines[i].trim() !== '-->'; ++i)
                if (browser) out.push(lines[i]);
        } else if (/^<!--/.test(marker)) {
            while (i < lines.length && !lines[i].includes('-->')) ++i;
        } else {
            out.push(line);
        }
    }
    return out;
}

// The body's HTML for a Markdown text; with browser set, for the browser page's copy.
function toHtml(markdown, { browser = false } = {}) {
    const lines = linesFor(markdown, browser);
    const out = [];
    let paragraph = [];
    let list = null;  // the items of an open list, each an array of lines
    const flush = () => {
        if (paragraph.length) out.push(`<p>${paragraph.map(inline).join('\n')}</p>`);
        paragraph = [];
        if (list) out.push('<ul>\n' + list.map((item) => `<li>${item.map(inline).join('\n')}</li>`).join('\n') + '\n</ul>');
        list = null;
    };
    for (let i = 0; i < lines.length; ++i) {
        const line = lines[i];
        let m;
        if (/^```/.test(line)) {
            flush();
            const code = [];
            for (++i; i < lines.length && !/^```/.test(lines[i]); ++i) code.push(lines[i]);
            out.push(`<pre><code>${escapeHtml(code.join('\n'))}</code></pre>`);
        } else if (line.trim() === '') {
            flush();
        } else if ((m = /^(#{1,6})\s+(.*?)\s*#*\s*$/.exec(line))) {
            flush();
            out.push(`<h${m[1].length}>${inline(m[2])}</h${m[1].length}>`);
        } else if (/^</.test(line)) {
            flush();
            out.push(line);
        } else if ((m = /^[-*]\s+(.*)$/.exec(line))) {
            if (paragraph.length) flush();
            list = list || [];
            list.push([m[1]]);
        } else if (list && /^\s+\S/.test(line)) {
            list[list.length - 1].push(line.trim());
        } else {
            if (list) flush();
            paragraph.push(line);
        }
    }
    flush();
    return out.join('\n') + '\n';
}

// A whole page: titled by the first heading, with a way back to the viewer.
function toPage(markdown, options = {}) {
    const h1 = /^#\s+(.*)$/m.exec(markdown);
    const title = h1 ? escapeHtml(h1[1].trim()) : 'Korvath';
    return `<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>${title}</title>
<link rel="stylesheet" href="korvath-page.css">
<style>main { max-width: 800px; } img { max-width: 100%; height: auto; }</style>
</head>
<body>
<main>
<p><a href="index.html">Back to the viewer</a></p>
${toHtml(markdown, options)}</main>
</body>
</html>
`;
}

module.exports = { toHtml, toPage };

if (require.main === module) {
    const args = process.argv.slice(2);
    const browser = args[0] === '--browser';
    const [input, output, extra] = browser ? args.slice(1) : args;
    if (!input || !output || extra !== undefined) {
        console.error('usage: node web/tour/markdown.js [--browser] IN.md OUT.html');
        process.exit(2);
    }
    fs.writeFileSync(output, toPage(fs.readFileSync(input, 'utf8'), { browser }));
}
