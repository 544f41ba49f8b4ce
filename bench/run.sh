#!/usr/bin/env bash
# Builds the benchmarks in Release (the `bench` preset), runs every benchmark executable in
# bench/ (each one named bench_*) under a private Xvfb, and prints one table of all the
# `ratio: <name> = <value>` lines they print. Each ratio compares the program with a
# baseline measured in the same run, so the table reads the same on a fast or a slow machine;
# on a shared machine, run it twice and trust what agrees.
#
#   bench/run.sh                    build and run every benchmark
#   bench/run.sh NAME...            only these (e.g. bench/run.sh bench_frame bench_startup)
#   bench/run.sh --runs N ...       run them N times over; the table has a column per run
#   bench/run.sh --markdown ...     print only the tables, in Markdown, for docs/performance.md:
#                                   when it ran, the machine's load, the ratios and the start-up
#                                   phases (everything else goes to standard error)
#
# Each benchmark's full output is kept in build/bench/results/NAME.log (NAME.N.log for run N
# of several). Exits non-zero if a benchmark fails.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
source scripts/xvfb.sh
source scripts/machine.sh

usage() {
    echo "usage: bench/run.sh [--markdown] [--runs N] [NAME...]" >&2
    exit 2
}
markdown=""
runs=1
names=()
while (($# > 0)); do
    case "$1" in
        --markdown) markdown=1 ;;
        --runs)
            (($# >= 2)) && [[ "$2" =~ ^[1-9][0-9]*$ ]] || usage
            runs=$2
            shift
            ;;
        -*) usage ;;
        *) names+=("$1") ;;
    esac
    shift
done
# With --markdown, standard output carries only the tables.
if [[ -n "$markdown" ]]; then
    exec 3>&1 1>&2
else
    exec 3>&1
fi

bash scripts/install-deps.sh run test

echo "=== bench: configure and build (Release)"
cmake --preset bench >/dev/null
cmake --build --preset bench

bindir=build/bench/bench
results=build/bench/results
mkdir -p "$results"

if ((${#names[@]} == 0)); then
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

started=$(run_stamp)
load_before=$(load_average)
status=0
# ratio_value[RUN,BENCH|RATIO] and phase_value[RUN,STEP] hold the figures; the keys' order of
# first appearance is kept in ratio_keys and phase_keys.
declare -A ratio_value phase_value
ratio_keys=()
phase_keys=()
for ((run = 1; run <= runs; run++)); do
    for name in "${names[@]}"; do
        exe="$bindir/$name"
        if [[ ! -x "$exe" ]]; then
            echo "bench: $exe does not exist" >&2
            status=1
            continue
        fi
        log="$results/$name.log"
        if ((runs > 1)); then
            echo "=== $name (run $run of $runs)"
            log="$results/$name.$run.log"
        else
            echo "=== $name"
        fi
        if ! "$exe" >"$log" 2>&1; then
            echo "bench: $name FAILED; its output:" >&2
            cat "$log" >&2
            status=1
        fi
        # The summary lines beside the ratios (floor, medians in ms) help read them.
        grep -E '^(check|floor|startup|phase|frame_[a-z_]+):' "$log" || true
        while IFS='|' read -r ratio value; do
            key="$name|$ratio"
            [[ -n "${ratio_value[1,$key]+set}${ratio_value[$run,$key]+set}" ]] || ratio_keys+=("$key")
            ratio_value[$run,$key]=$value
        done < <(sed -n -E 's/^ratio: *([A-Za-z0-9_]+) *= *([0-9.eE+-]+).*$/\1|\2/p' "$log")
        # "phase: <step>   <korvath ms> <bare ms>", after a header line in parentheses.
        while IFS='|' read -r step ours bare; do
            [[ " ${phase_keys[*]} " == *" $step "* ]] || phase_keys+=("$step")
            phase_value[$run,$step]="$ours|$bare"
        done < <(sed -n -E 's/^phase: +([^(].*[^ ]) +([0-9.]+) +([0-9.]+)$/\1|\2|\3/p' "$log" |
            sed 's/ /_/g')
    done
done

# ---- the tables -------------------------------------------------------------------------------

columns() {  # $1: a heading per run ("run N", or the single word given when there is one run)
    local run
    if ((runs == 1)); then
        printf ' %s |' "$1"
    else
        for ((run = 1; run <= runs; run++)); do printf ' run %d |' "$run"; done
    fi
}

{
    echo
    if [[ -n "$markdown" ]]; then
        echo "Measured $started with \`bench/run.sh --markdown$( ((runs > 1)) && echo " --runs $runs")\`;" \
            "load average (1 / 5 / 15 min) $load_before at the start, $(load_average) at the end."
        echo
    else
        echo "=== ratios ($(nproc) cores, load average $load_before at the start," \
            "$(load_average) at the end; each against its baseline in the same run)"
    fi
    echo "| benchmark | ratio |$(columns value)"
    echo "|---|---|$(columns value | sed -E 's/[^|]+\|/---|/g')"
    for key in "${ratio_keys[@]}"; do
        IFS='|' read -r bench ratio <<<"$key"
        printf '| %s | `%s` |' "$bench" "$ratio"
        for ((run = 1; run <= runs; run++)); do printf ' %s |' "${ratio_value[$run,$key]:-}"; done
        echo
    done
    if [[ -n "$markdown" && ${#phase_keys[@]} -gt 0 ]]; then
        echo
        echo "Start-up to the first frame, step by step (\`bench_startup\`; medians, ms, wall clock):"
        echo
        if ((runs == 1)); then
            echo "| step | korvath | bare window |"
            echo "|---|---|---|"
        else
            printf '| step |'
            for ((run = 1; run <= runs; run++)); do printf ' korvath, run %d | bare window, run %d |' "$run" "$run"; done
            echo
            printf '|---|'
            for ((run = 1; run <= runs; run++)); do printf -- '---|---|'; done
            echo
        fi
        for step in "${phase_keys[@]}"; do
            printf '| %s |' "$(sed 's/_/ /g; s/^ *//' <<<"$step")"
            for ((run = 1; run <= runs; run++)); do
                IFS='|' read -r ours bare <<<"${phase_value[$run,$step]:-|}"
                printf ' %s | %s |' "$ours" "$bare"
            done
            echo
        done
    fi
} >&3
exit "$status"
