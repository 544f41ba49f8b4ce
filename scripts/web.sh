#!/usr/bin/env bash
# scripts/web.sh                  build the browser version into build/web/ and pack its zip
# scripts/web.sh --serve [PORT]   build, then serve build/web/ on 127.0.0.1 (default port 8000)
#
# build/web/ holds the page (index.html with its script and style), korvath.js, korvath.wasm,
# the six images in texture/, each of these also gzipped (korvath.wasm.gz, texture/sun.bmp.gz...:
# what the page fetches), and the first-lab tour (tour.html, made from docs/tour.md, with the
# pictures it shows in images/), and korvath.html: the same page with its style, its script, the
# program (its wasm inside it) and the six images in one file, which runs opened as a file
# (file://) with no server. build/web/korvath-<version>-web.zip holds the same files, to be
# unpacked onto any static web server or opened where it is unpacked. Built with Debian's emscripten (install-deps group web),
# from files on this machine only: the toolchain's library cache is prebuilt and nothing is
# fetched. The build tree is build/web-cmake/.
set -euo pipefail

usage() {
    echo "usage: scripts/web.sh [--serve [PORT]]" >&2
    exit 2
}

serve=0
port=8000
case "${1:-}" in
"") ;;
--serve)
    serve=1
    if [[ $# -ge 2 ]]; then
        [[ "$2" =~ ^[0-9]+$ ]] && ((10#$2 >= 1 && 10#$2 <= 65535)) || {
            echo "web: '$2' is not a port number (1 to 65535)" >&2
            usage
        }
        port=$((10#$2))
        [[ $# -eq 2 ]] || usage
    fi
    ;;
--help | -h) usage ;;
*) usage ;;
esac

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

for tool in emcmake emcc cmake node; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "web: $tool is missing; run scripts/install-deps.sh web" >&2
        exit 1
    }
done
# The compiler's JavaScript tools load Debian's node modules (acorn), which a node that is not
# Debian's does not find by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

version=$(sed -n 's/^ *VERSION \([0-9][0-9.]*\)$/\1/p' CMakeLists.txt | head -n 1)
[[ -n "$version" ]] || { echo "web: no VERSION in CMakeLists.txt" >&2; exit 1; }

tree=build/web-cmake
site=build/web
mkdir -p build
emcmake cmake -S . -B "$tree" -DCMAKE_BUILD_TYPE=Release -DKORVATH_WERROR=ON \
    -DKORVATH_BUILD_TESTS=OFF -DKORVATH_BUILD_TOOLS=OFF >"$tree.log" 2>&1 || {
    cat "$tree.log" >&2
    exit 1
}
cmake --build "$tree" --target korvath korvath-single -j "$(nproc)"

# The site is made afresh, so that nothing of an earlier build is served or packed.
rm -rf "$site"
mkdir -p "$site/texture"
cp web/index.html web/korvath-page.js web/korvath-page.css "$tree/korvath.js" "$tree/korvath.wasm" "$site/"
cp texture/mandrill.bmp texture/sun.bmp texture/earth.bmp texture/moon.bmp texture/draw.bmp \
    texture/icecream.bmp "$site/texture/"
# What the page fetches, also gzipped: a browser undoes gzip itself (DecompressionStream), so the
# page fetches these, a third of the bytes (the images above all), from any static server, and
# falls back on the files as they are. -n leaves out the name and time: the same bytes every build.
for file in korvath.js korvath.wasm texture/mandrill.bmp texture/sun.bmp texture/earth.bmp \
    texture/moon.bmp texture/draw.bmp texture/icecream.bmp; do
    gzip -9 -n -c "$site/$file" >"$site/$file.gz"
done
# The tour with its links rewritten as for the installed copy (pictures into images/), then as a
# page of its own that the viewer's page links to.
cmake -DDESTINATION="$site" -DMARKDOWN=docs/tour.md -P cmake/InstallDocs.cmake
node web/tour/markdown.js --browser "$site/tour.md" "$site/tour.html"
rm "$site/tour.md"
# The page in one file, for a double-click: Chromium refuses a page opened as a file every fetch.
node web/single-page.js "$tree/korvath-single.js" "$site/korvath.html"

zip_name="korvath-$version-web.zip"
files=(index.html korvath.html korvath-page.js korvath-page.css korvath.js korvath.js.gz korvath.wasm korvath.wasm.gz
    texture tour.html images)
(cd "$site" && cmake -E tar cf "$zip_name.part" --format=zip "${files[@]}" && mv "$zip_name.part" "$zip_name")
size=$(($(stat -c %s "$site/korvath.js") + $(stat -c %s "$site/korvath.wasm")))
fetched=$(cat "$site"/korvath.js.gz "$site"/korvath.wasm.gz "$site"/texture/*.bmp.gz | wc -c)
echo "web: $site/ and $site/$zip_name (korvath.js + korvath.wasm: $((size / 1024)) KB;" \
    "the program and the images as the page fetches them, gzipped: $((fetched / 1024)) KB;" \
    "korvath.html: $(($(stat -c %s "$site/korvath.html") / 1024)) KB)"

if ((serve)); then
    echo "web: serving $site/ at http://127.0.0.1:$port/ (Ctrl-C stops)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
fi
