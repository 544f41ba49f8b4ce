#!/usr/bin/env bash
# The golden images again, each drawn on its own by `korvath --render` from the state's text
# that `korvath --list-states` prints: a text written down gives the gallery's picture.
#   render.sh KORVATH GOLDEN_COMPARE SOURCE_DIR OUT_DIR
# Exits 0 when the list has the gallery's 80 states and every image matches by the golden rule,
# 1 otherwise, and 77 (skipped) when there is no display, unless KORVATH_REQUIRE_DISPLAY is set.
set -euo pipefail

if [[ $# -ne 4 ]]; then
    echo "usage: render.sh KORVATH GOLDEN_COMPARE SOURCE_DIR OUT_DIR" >&2
    exit 2
fi
korvath=$1
compare=$2
source_dir=$3
out=$4

if [[ -z "${DISPLAY:-}" ]]; then
    if [[ -n "${KORVATH_REQUIRE_DISPLAY:-}" ]]; then
        echo "golden: no DISPLAY, but KORVATH_REQUIRE_DISPLAY is set" >&2
        exit 1
    fi
    echo "golden: skipped: no DISPLAY"
    exit 77
fi

rm -rf "$out"
mkdir -p "$out"
list=$(env -u DISPLAY "$korvath" --list-states)
count=$(printf '%s\n' "$list" | wc -l)
if ((count != 80)); then
    echo "golden: --list-states lists $count states, not the gallery's 80" >&2
    exit 1
fi
while IFS=$'\t' read -r file text; do
    # From the source tree, so that the viewer reads the repository's own images.
    (cd "$source_dir" && "$korvath" --render "$text" "$out/$file") >"$out/$file.log" 2>&1 || {
        echo "golden: --render of $file failed:" >&2
        cat "$out/$file.log" >&2
        exit 1
    }
done <<<"$list"
exec "$compare" "$source_dir/tests/golden" "$out"
