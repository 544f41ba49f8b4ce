#!/usr/bin/env bash
# Builds and runs every test: the `ci` preset (warnings as errors) with all layers under a
# private Xvfb, then the `asan` preset's unit, GL and end-to-end tests under the address and
# undefined-behaviour sanitizers, a 60-second random-input soak of the sanitizer viewer, the
# `clang` preset (clang++, warnings as errors) with its unit tests, clang-tidy over src/, the
# Debian package and install checks of scripts/package-test.sh, and last a 60-second fuzz
# smoke of the BMP reader. Exits non-zero if anything fails.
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
echo "=== asan: unit, GL and end-to-end tests"
ctest --preset asan -L 'unit|gl|e2e' || status=1

# The sanitizer viewer driven by random input for 60 s under its own Xvfb, with a fixed rng
# value so that a failure can be repeated.
echo "=== soak: 60 s of random input to the sanitizer viewer"
tests/soak/run.sh 60 1 || status=1

# A second compiler catches warnings and non-portable code that g++ lets through.
echo "=== clang: configure and build with clang++"
cmake --preset clang
cmake --build --preset clang
echo "=== clang: unit tests"
ctest --preset clang -L unit || status=1

# The checks chosen in .clang-tidy, over the program's sources; any finding fails the run.
echo "=== clang-tidy: src/"
clang-tidy -p build/clang --quiet --warnings-as-errors='*' src/*.cpp || status=1

echo "=== package: build the Debian package and check it and the installed tree"
bash scripts/package-test.sh || status=1

# The Windows zip, cross-built with MinGW-w64 and tested under Wine on its own Xvfb: options,
# unit and GL tests, and the gallery against the Linux build's.
echo "=== windows: cross-build korvath.exe and its zip, test them under Wine"
bash scripts/windows.sh || status=1

echo "=== fuzz: 60-second smoke of the BMP reader (clang, libFuzzer, ASan + UBSan)"
bash fuzz/run.sh 60 || status=1

if ((status == 0)); then
    echo "=== all tests passed"
else
    echo "=== some tests FAILED" >&2
fi
exit "$status"
