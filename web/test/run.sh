#!/usr/bin/env bash
# web/test/run.sh: the browser tests of build/web/ (made by scripts/web.sh): the gallery in
# Firefox ESR against tests/golden/, interaction, sizes and pixel ratios, loading and a lost WebGL
# context in Chromium, the pages opened as files in both.
# Installs the npm packages from the lockfile, starts a private Xvfb for Firefox (the tests serve
# the page themselves, on 127.0.0.1, or open it as a file) and leaves nothing running. Needs the
# menu_shape program of a native build:
#   KORVATH_MENU_SHAPE=build/ci/menu_shape web/test/run.sh [TEST FILE...]
# With KORVATH_WEB_REPORT=FILE the gallery's per-frame counts are written to FILE as JSON.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
source scripts/xvfb.sh

[[ -f build/web/korvath.js && -f build/web/korvath.wasm ]] || {
    echo "web tests: build/web/ is missing; run scripts/web.sh first" >&2
    exit 1
}
KORVATH_MENU_SHAPE=$(realpath "${KORVATH_MENU_SHAPE:-build/ci/menu_shape}")
[[ -x "$KORVATH_MENU_SHAPE" ]] || {
    echo "web tests: no menu_shape at $KORVATH_MENU_SHAPE; build it (cmake --build --preset ci --target menu_shape)" >&2
    exit 1
}
export KORVATH_MENU_SHAPE

# Exactly the lockfile's packages; none of them downloads a browser.
(cd web/test && npm ci --no-audit --no-fund --prefer-offline --loglevel=error)

trap stop_xvfb EXIT
unset DISPLAY
start_xvfb

tests=("$@")
((${#tests[@]} > 0)) || tests=(web/test/markdown.test.js web/test/gallery.test.js web/test/interaction.test.js web/test/layout.test.js
    web/test/loading.test.js web/test/context.test.js web/test/file.test.js)
# One file at a time: the browsers share two cores with the rest of the machine.
status=0
for t in "${tests[@]}"; do
    node --test "$t" || status=1
done
exit "$status"
