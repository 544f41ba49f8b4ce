#!/usr/bin/env bash
# Builds and runs every test: the `ci` preset (warnings as errors) with all layers under a
# private Xvfb, then the `asan` preset's unit and GL tests under the address and
# undefined-behaviour sanitizers, and last a 60-second fuzz smoke of the BMP reader.
# Exits non-zero if anything fails.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
source scripts/xvfb.sh

bash scripts/install-deps.sh

trap stop_xvfb EXIT
unset DISPLAY
start_xvfb
# GL and end-to-end tests fail instead of skipping when the display is missing.
export KORVATH_REQUIRE_DISPLAY=1

status=0

echo "=== ci: configure and build"
cmake --preset ci
cmake --build --preset ci
echo "=== ci: all tests"
ctest --preset ci || status=1

echo "=== asan: configure and build"
cmake --preset asan
cmake --build --preset asan
echo "=== asan: unit and GL tests"
ctest --preset asan -L 'unit|gl' || status=1

echo "=== fuzz: 60-second smoke of the BMP reader (clang, libFuzzer, ASan + UBSan)"
bash fuzz/run.sh 60 || status=1

if ((status == 0)); then
    echo "=== all tests passed"
else
    echo "=== some tests FAILED" >&2
fi
exit "$status"
