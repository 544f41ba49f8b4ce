#!/usr/bin/env bash
# Fuzzes the BMP reader, the GL subset of the browser build and the reader of a state's text with
# libFuzzer under the address and undefined-behaviour sanitizers.
#   fuzz/run.sh [SECONDS [TARGET...]]     (default 60 seconds each; targets bmp, gl and state, all)
# Installs what it needs if it is missing (clang and its libFuzzer runtime, and the libraries
# the viewer builds with), builds the instrumented targets in build/fuzz, and runs each for
# SECONDS from its starting corpus (fuzz/corpus/ for the BMP reader, fuzz/corpus-gl/ for the GL
# subset, fuzz/corpus-state/ for the state's text; a fresh working copy each run, in
# build/fuzz/corpus-TARGET). Prints for each the
# executions, executions per second and coverage reached, and the same as a table row for
# docs/reliability.md, with the time of the run and the machine's load.
# A finding (crash, sanitizer report, failed check, timeout, memory limit) is saved under
# build/fuzz/findings-TARGET/ and makes the script exit non-zero; replay it with
# build/fuzz/fuzz/fuzz_TARGET <file>.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
source scripts/machine.sh
seconds=${1:-60}
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || ((seconds == 0)); then
    echo "usage: fuzz/run.sh [SECONDS [TARGET...]]   (targets: bmp gl state)" >&2
    exit 2
fi
shift || true
targets=("$@")
((${#targets[@]} > 0)) || targets=(bmp gl state)
for target in "${targets[@]}"; do
    if [[ "$target" != bmp && "$target" != gl && "$target" != state ]]; then
        echo "fuzz: unknown target '$target' (targets: bmp gl state)" >&2
        exit 2
    fi
done

bash scripts/install-deps.sh run fuzz

build=build/fuzz
echo "=== fuzz: configure and build"
cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVATH_WERROR=ON -DKORVATH_BUILD_FUZZ=ON \
    -DKORVATH_BUILD_TESTS=OFF -DKORVATH_BUILD_TOOLS=OFF >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}" -j2

# fuzz_one TARGET STARTING-CORPUS: runs build/fuzz/fuzz/fuzz_TARGET for $seconds; 1 on a finding.
fuzz_one() {
    local target=$1 start=$2
    local corpus=$build/corpus-$target findings=$build/findings-$target log=$build/fuzz-$target.log
    rm -rf "$corpus" "$findings"
    mkdir -p "$corpus" "$findings"

    echo "=== fuzz: fuzz_$target, $seconds s from the starting corpus ($(ls "$start" | wc -l) files in $start)"
    # New inputs go to the working copy; the starting corpus is only read. The target's own
    # messages on standard output are silenced (-close_fd_mask=1); libFuzzer reports on standard
    # error.
    local fuzz_status=0 started load_before
    started=$(run_stamp)
    load_before=$(load_average)
    ASAN_OPTIONS=abort_on_error=0:detect_leaks=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=1024 -malloc_limit_mb=512 \
        -timeout=5 -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$findings/" \
        "$corpus" "$start" 2>"$log" || fuzz_status=$?

    # The last status line carries the coverage: "#N ... cov: C ft: F corp: ...".
    local last cov ft runs rate rss found
    last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
    cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$last")
    ft=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$last")
    runs=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+)/\1/p' "$log" | tail -n 1)
    rate=$(sed -nE 's/^stat::average_exec_per_sec: *([0-9]+)/\1/p' "$log" | tail -n 1)
    rss=$(sed -nE 's/^stat::peak_rss_mb: *([0-9]+)/\1/p' "$log" | tail -n 1)
    found=$(find "$findings" -type f | wc -l)

    echo "fuzz: executions:  ${runs:-?}"
    echo "fuzz: exec/s:      ${rate:-?}"
    echo "fuzz: coverage:    ${cov:-?} points, ${ft:-?} features"
    echo "fuzz: corpus:      $(ls "$corpus" | wc -l) new inputs"
    echo "fuzz: peak RSS:    ${rss:-?} MB"
    echo "fuzz: findings:    $found"
    echo "fuzz: log:         $log"
    echo
    echo "| When, machine | Run | Executions | Per second | Coverage | Peak RSS | Findings |"
    echo "|---|---|---|---|---|---|---|"
    echo "| $started, load average $load_before at the start, $(load_average) at the end |" \
        "\`fuzz/run.sh $seconds $target\` | ${runs:-?} | ${rate:-?} | ${cov:-?} points, ${ft:-?} features |" \
        "${rss:-?} MB | $found |"
    echo

    if ((fuzz_status != 0 || found > 0)); then
        echo "fuzz: fuzz_$target FAILED (libFuzzer status $fuzz_status); reproducers:" >&2
        find "$findings" -type f >&2
        grep -E 'ERROR|runtime error|GL subset:|SUMMARY|Test unit written' "$log" | head -n 20 >&2 || true
        return 1
    fi
    echo "fuzz: fuzz_$target: no findings"
}

failed=0
for target in "${targets[@]}"; do
    case $target in
    bmp) fuzz_one bmp fuzz/corpus || failed=1 ;;
    gl) fuzz_one gl fuzz/corpus-gl || failed=1 ;;
    state) fuzz_one state fuzz/corpus-state || failed=1 ;;
    esac
done
exit $failed
