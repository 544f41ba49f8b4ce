#!/usr/bin/env bash
# Builds the benchmarks in Release (the `bench` preset), runs every benchmark executable in
# bench/ (each one named bench_*) under a private Xvfb, and prints one table of all the
# `ratio: <name> = <value>` lines they print. Each ratio compares the program with a
# baseline measured in the same run, so the table reads the same on a fast or a slow machine;
# on a shared machine, run it twice and trust what agrees.
#
#   bench/run.sh            build and run every benchmark
#   bench/run.sh NAME...    only these (e.g. bench/run.sh bench_frame bench_startup)
#
# Each benchmark's full output is kept in build/bench/results/NAME.log. Exits non-zero if a
# benchmark fails.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
source scripts/xvfb.sh

bash scripts/install-deps.sh

echo "=== bench: configure and build (Release)"
cmake --preset bench >/dev/null
cmake --build --preset bench

bindir=build/bench/bench
results=build/bench/results
mkdir -p "$results"

if (($# > 0)); then
    names=("$@")
else
    names=()
    while IFS= read -r f; do
        names+=("$(basename "$f")")
    done < <(find "$bindir" -maxdepth 1 -type f -name 'bench_*' -perm -u+x | sort)
fi
if ((${#names[@]} == 0)); then
    echo "bench: no benchmark executables in $bindir" >&2
    exit 1
fi

trap stop_xvfb EXIT
unset DISPLAY
start_xvfb
export KORVATH_REQUIRE_DISPLAY=1

status=0
table=()
for name in "${names[@]}"; do
    exe="$bindir/$name"
    if [[ ! -x "$exe" ]]; then
        echo "bench: $exe does not exist" >&2
        status=1
        continue
    fi
    echo "=== $name"
    log="$results/$name.log"
    if ! "$exe" >"$log" 2>&1; then
        echo "bench: $name FAILED; its output:" >&2
        cat "$log" >&2
        status=1
    fi
    # The summary lines beside the ratios (floor, medians in ms) help read them.
    grep -E '^(check|floor|startup|phase|frame_[a-z_]+):' "$log" || true
    while IFS= read -r line; do
        table+=("$name|$line")
    done < <(sed -n -E 's/^ratio: *([A-Za-z0-9_]+) *= *([0-9.eE+-]+).*$/\1|\2/p' "$log")
done

echo
echo "=== ratios ($(nproc) cores; each against its baseline in the same run)"
printf '| %-14s | %-44s | %7s |\n' benchmark ratio value
printf '|%s|%s|%s|\n' "----------------" "----------------------------------------------" "---------"
for row in "${table[@]}"; do
    IFS='|' read -r bench ratio value <<<"$row"
    printf '| %-14s | %-44s | %7s |\n' "$bench" "$ratio" "$value"
done
exit "$status"
