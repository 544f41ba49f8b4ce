#!/usr/bin/env bash
# scripts/test.sh [STAGE...]      run these stages, in the order given
# scripts/test.sh                 run every stage, in the order listed below (as CI does)
# scripts/test.sh --help          list the stages
#
# Builds and runs the tests in stages: the `ci` preset (warnings as errors) with all layers under
# a private Xvfb, the `asan` preset's unit, GL, GL-subset and end-to-end tests under the address
# and undefined-behaviour sanitizers, a 60-second random-input soak of the sanitizer viewer, the
# `clang` preset (clang++, warnings as errors) with its unit tests, clang-tidy over src/, the
# Debian package and install checks of scripts/package-test.sh, the Windows build tested under
# Wine (scripts/windows.sh), 60-second fuzz smokes of the BMP reader, the GL subset and the
# reader of a state's text, and the
# browser build with its tests in Firefox ESR and Chromium (web). A stage that fails does not stop
# the others. At the end a table lists every stage run, its result and its time. Exits 0 if every
# stage passed, 1 if one failed, 2 on an unknown stage.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
source scripts/xvfb.sh

# ---- the stages -------------------------------------------------------------------------------
# One line each: stage NAME "PACKAGE GROUPS" "WHAT IT DOES" COMMAND [ARG...]. The package groups
# are those of scripts/install-deps.sh; the command runs from the repository root with DISPLAY
# set to a private Xvfb, and fails the stage at its first failing step.

stage_ci() {
    cmake --preset ci
    cmake --build --preset ci
    ctest --preset ci
}

stage_asan() {
    cmake --preset asan
    cmake --build --preset asan
    ctest --preset asan -L 'unit|gl|e2e|web'
}

stage_clang() {
    cmake --preset clang
    cmake --build --preset clang
    ctest --preset clang -L unit
}

# The checks chosen in .clang-tidy, over the program's sources; any finding fails the stage. It
# needs only the clang preset's compile commands, not its build.
stage_clang_tidy() {
    cmake --preset clang >/dev/null
    clang-tidy -p build/clang --quiet --warnings-as-errors='*' src/*.cpp
}

# The browser build and its tests. scripts/web.sh runs with the network cut off where this
# machine lets an unprivileged user namespace drop it, which shows that the build fetches
# nothing; then web/test/run.sh (its own Xvfb and HTTP server) tests the page in Firefox ESR and
# Chromium. menu_shape, which the tests compare the HTML menu with, comes from the ci build.
# After the tests the two browser benchmarks run once, their figures printed and no time
# asserted: the loading benchmark, which fails the stage when it cannot run or when a throttled
# network changes the first frame, then web/test/bench.js, the animations, which fails nothing.
stage_web() {
    cmake --preset ci >/dev/null
    cmake --build --preset ci --target menu_shape
    if unshare -rn true 2>/dev/null; then
        unshare -rn bash scripts/web.sh
    else
        echo "web: no user namespace here, so the build is not cut off from the network"
        bash scripts/web.sh
    fi
    KORVATH_MENU_SHAPE=build/ci/menu_shape bash web/test/run.sh
    node web/test/bench-loading.js || {
        echo "web: the loading benchmark (web/test/bench-loading.js) did not run through" >&2
        return 1
    }
    # The figures of docs/performance.md's "In a browser", printed and not checked: the
    # animations in both browsers beside the native viewer's frame, under this stage's display.
    cmake --build --preset ci --target animation_frame || echo "web: no native frames for the benchmark"
    KORVATH_MENU_SHAPE=build/ci/menu_shape node web/test/bench.js || echo "web: the benchmark gave no figures"
}

names=()
declare -A stage_groups stage_what stage_command
stage() {
    local name=$1 groups=$2 what=$3
    shift 3
    names+=("$name")
    stage_groups[$name]=$groups
    stage_what[$name]=$what
    stage_command[$name]=$(printf '%q ' "$@")
}

stage ci         "run test"         "ci preset (warnings as errors): build, then every test" stage_ci
stage asan       "run test"         "asan preset: unit, GL, GL-subset and end-to-end tests under ASan + UBSan" stage_asan
stage soak       "run test"         "60 s of random input to the sanitizer viewer, RNG 1" tests/soak/run.sh 60 1
stage clang      "run test clang"   "clang preset (clang++, warnings as errors): build, unit tests" stage_clang
stage clang-tidy "run test clang"   "clang-tidy with the checks of .clang-tidy over src/" stage_clang_tidy
stage package    "run test package" "the Debian package, its checks and the installed tree" bash scripts/package-test.sh
stage windows    "run test windows" "korvath.exe and its zip cross-built with MinGW-w64, tested under Wine" bash scripts/windows.sh
stage fuzz       "run fuzz"         "60-second fuzz smokes of the BMP reader, the GL subset and the state's text (libFuzzer, ASan + UBSan)" bash fuzz/run.sh 60
stage web        "run test web"     "the browser build, offline; its gallery in Firefox ESR against the golden images, interaction in Chromium" stage_web

# ---- the command line -------------------------------------------------------------------------

usage() {
    echo "usage: scripts/test.sh [STAGE...]   (no stage: all of them, in this order)"
    echo "stages:"
    local name
    for name in "${names[@]}"; do
        printf '  %-11s %s\n' "$name" "${stage_what[$name]}"
    done
}

selected=()
for arg in "$@"; do
    case "$arg" in
        -h | --help)
            usage
            exit 0
            ;;
    esac
    if [[ -z "${stage_command[$arg]+set}" ]]; then
        echo "test: unknown stage '$arg'" >&2
        usage >&2
        exit 2
    fi
    [[ " ${selected[*]} " == *" $arg "* ]] || selected+=("$arg")
done
((${#selected[@]} > 0)) || selected=("${names[@]}")

# ---- run them ---------------------------------------------------------------------------------

groups=()
for name in "${selected[@]}"; do
    # shellcheck disable=SC2206 # the groups are split into words on purpose
    groups+=(${stage_groups[$name]})
done
mapfile -t groups < <(printf '%s\n' "${groups[@]}" | awk '!seen[$0]++')
bash scripts/install-deps.sh "${groups[@]}"

trap stop_xvfb EXIT
unset DISPLAY
start_xvfb
# GL and end-to-end tests fail instead of skipping when the display is missing.
export KORVATH_REQUIRE_DISPLAY=1

results=()
status=0
for name in "${selected[@]}"; do
    echo "=== $name: ${stage_what[$name]}"
    start=$SECONDS
    # The stage runs in a subshell that stops at its first failing step; the stages after it
    # still run.
    set +e
    (
        set -e
        eval "${stage_command[$name]}"
    )
    stage_status=$?
    set -e
    took=$((SECONDS - start))
    if ((stage_status == 0)); then
        result=passed
    else
        result="FAILED (status $stage_status)"
        status=1
        echo "=== $name FAILED (status $stage_status)" >&2
    fi
    results+=("$(printf '| %-11s | %-19s | %3dm %02ds |' "$name" "$result" $((took / 60)) $((took % 60)))")
done

echo
echo "=== stages"
printf '| %-11s | %-19s | %8s |\n' stage result time
printf '|%s|%s|%s|\n' ------------- --------------------- ----------
printf '%s\n' "${results[@]}"
if ((status == 0)); then
    echo "=== all tests passed"
else
    echo "=== some tests FAILED" >&2
fi
exit "$status"
