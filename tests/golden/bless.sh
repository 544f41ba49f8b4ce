#!/usr/bin/env bash
# Rewrites the reference images in tests/golden from a fresh gallery of the `ci` build.
# Use it only when a picture is meant to change, and say in the commit why it changed; the
# golden test (ctest -L golden) then compares against the new references.
# Without a display it renders under a private Xvfb.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
source scripts/xvfb.sh

cmake --preset ci >/dev/null
cmake --build --preset ci --target korvath

if ! display_usable; then
    trap stop_xvfb EXIT
    unset DISPLAY
    start_xvfb
fi

out=$(mktemp -d "${TMPDIR:-/tmp}/korvath-bless.XXXXXX")
build/ci/korvath --gallery "$out/gallery"
# Frames the gallery no longer makes must not linger as references.
rm -f tests/golden/*.png
count=0
for f in "$out"/gallery/*.png; do
    name=$(basename "$f")
    [[ "$name" == contact-sheet.png ]] && continue
    cp "$f" "tests/golden/$name"
    count=$((count + 1))
done
rm -rf "$out"
echo "bless: $count reference images written to tests/golden; review them with git diff before committing"
