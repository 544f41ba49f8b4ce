#!/usr/bin/env bash
# The golden-image test: renders the gallery afresh with the viewer under test and compares
# every image with its reference in this folder (golden_compare prints what differs and writes
# a diff image beside each changed one).
#   run.sh KORVATH GOLDEN_COMPARE SOURCE_DIR OUT_DIR
# Exits 0 when every image matches, 1 when one differs or the gallery fails, and 77 (skipped)
# when there is no display, unless KORVATH_REQUIRE_DISPLAY is set.
set -euo pipefail

if [[ $# -ne 4 ]]; then
    echo "usage: run.sh KORVATH GOLDEN_COMPARE SOURCE_DIR OUT_DIR" >&2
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
# From the source tree, so that the viewer reads the repository's own images.
(cd "$source_dir" && "$korvath" --gallery "$out") >"$out.log" 2>&1 || {
    echo "golden: the gallery failed:" >&2
    cat "$out.log" >&2
    exit 1
}
exec "$compare" "$source_dir/tests/golden" "$out"
