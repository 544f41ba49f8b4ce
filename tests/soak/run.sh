#!/usr/bin/env bash
# tests/soak/run.sh [--release [--heaptrack]] [--cycle N] [SECONDS] [RNG]
#
# Drives a build of korvath with random real input under a private Xvfb, through xdotool: picks
# of every menu entry except Quit, left drags of random length and direction, and left clicks.
# Every 30 s it picks "Reset" and waits until the window shows the first frame's axes again (the
# viewer still repaints), and records the viewer's resident memory. At the end it quits through
# the menu and expects exit status 0.
#
# By default it drives the address- and undefined-behaviour-sanitizer build (preset `asan`),
# which finds memory faults; --release drives the release build (preset `release`), whose
# resident memory is the one to watch for slow growth, since the sanitizer's allocator and its
# quarantine of freed memory hide it. --heaptrack (with --release) attaches heaptrack to the
# viewer once its window is up, so that every allocation made during the run is traced; the
# summary then adds the heap in use at the peak and at the end, and build/soak/heaptrack.txt
# lists the allocations still held at the end by where they were made. --cycle N replaces the
# random input by N rounds of one fixed cycle (the light on, then every Shading entry under every
# Culling entry, each followed by a short drag), recording the memory after each round: memory
# that grows in every round, not only the first, is held per action. The summary ends with a
# table row for docs/reliability.md, with the time of the run and the machine's load.
#
# SECONDS (default 60) is how long to drive the viewer; RNG (default 1) fixes the sequence of
# actions, so a run can be repeated (the timing of the input still varies). The menus are
# picked by soak_menu (tests/soak/soak_menu.cpp), the end-to-end harness's menu driver, built
# with the tests: by the `asan` preset, or for --release by the `ci` preset. Everything the
# run did and the viewer printed lands in build/soak/. Exits non-zero on a crash, a hang, a
# sanitizer report, a missed repaint or a non-zero exit status.
set -euo pipefail

usage() {
    echo "usage: tests/soak/run.sh [--release [--heaptrack]] [--cycle N] [SECONDS] [RNG]   (whole numbers)" >&2
    exit 2
}
build=asan
heaptrack=""
cycles=""
args=()
while (($# > 0)); do
    case "$1" in
        --release) build=release ;;
        --heaptrack) heaptrack=1 ;;
        --cycle)
            (($# >= 2)) && [[ "$2" =~ ^[1-9][0-9]*$ ]] || usage
            cycles=$2
            shift
            ;;
        -*) usage ;;
        *) args+=("$1") ;;
    esac
    shift
done
((${#args[@]} <= 2)) || usage
duration=${args[0]:-60}
rng=${args[1]:-1}
[[ "$duration" =~ ^[0-9]+$ && "$rng" =~ ^[0-9]+$ ]] || usage
[[ -z "$heaptrack" || "$build" == release ]] || usage

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
source scripts/xvfb.sh

source scripts/machine.sh
started=$(run_stamp)
load_before=$(load_average)

if [[ "$build" == asan ]]; then
    bash scripts/install-deps.sh run test
    echo "=== soak: build the sanitizer viewer"
    cmake --preset asan >/dev/null
    cmake --build --preset asan --target korvath korvath_keep_modules soak_menu
    menu_driver=build/asan/tests/soak_menu
else
    # The menu driver is built with the tests, which the release preset leaves out.
    if [[ -n "$heaptrack" ]]; then
        bash scripts/install-deps.sh run test profile
    else
        bash scripts/install-deps.sh run test
    fi
    echo "=== soak: build the release viewer, and the menu driver with the ci preset"
    cmake --preset release >/dev/null
    cmake --build --preset release --target korvath
    cmake --preset ci >/dev/null
    cmake --build --preset ci --target soak_menu
    menu_driver=build/ci/tests/soak_menu
fi

out=build/soak
rm -rf "$out"
mkdir -p "$out"

# The menu driver. Its leak check stays off: only the viewer's leaks are of interest here.
menu() { ASAN_OPTIONS=detect_leaks=0 "$menu_driver" "$@"; }
# The menu tree: one line per main-menu entry, in order, with the entry count of its submenu
# (0 for a plain entry), its text and the submenu's entry texts, separated by tabs.
menu shape >"$out/menu_shape.txt"
actions_log=$out/actions.log
: >"$actions_log"

viewer_pid=""
heaptrack_pid=""
cleanup() {
    if [[ -n "$viewer_pid" ]]; then
        stop_process "$viewer_pid"
    fi
    if [[ -n "$heaptrack_pid" ]]; then
        stop_process "$heaptrack_pid"
    fi
    stop_xvfb
}
trap cleanup EXIT
unset DISPLAY
start_xvfb

if [[ "$build" == asan ]]; then
    # The sanitizers as the asan test preset sets them. The preload keeps the GL driver loaded
    # until the leak check at exit, so only leaks of the viewer's own code are reported; it
    # comes ahead of the sanitizer runtime, which is told not to insist on being first. The
    # runtime's dynamic-TLS tracking stays off for the reason given in docs/reliability.md.
    export ASAN_OPTIONS="abort_on_error=0:detect_stack_use_after_return=1:strict_init_order=1:intercept_tls_get_addr=0:verify_asan_link_order=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
    LD_PRELOAD="$root/build/asan/tests/libkorvath_keep_modules.so" \
        build/asan/korvath >"$out/stdout.txt" 2>"$out/stderr.txt" </dev/null &
else
    build/release/korvath >"$out/stdout.txt" 2>"$out/stderr.txt" </dev/null &
fi
viewer_pid=$!

# Assigning RANDOM fixes the sequence it gives from here on.
RANDOM=$rng

failures=()
fail() {
    failures+=("$1")
    echo "soak: FAILED: $1" >&2
}

alive() { kill -0 "$viewer_pid" 2>/dev/null; }

# ---- the window and its menus ----------------------------------------------------------------

win=""
for ((i = 0; i < 600; i++)); do
    win=$(xdotool search --onlyvisible --name '^Korvath \(Dunmere\)$' 2>/dev/null | head -n 1 || true)
    [[ -n "$win" ]] && break
    alive || break
    sleep 0.1
done
if [[ -z "$win" ]]; then
    echo "soak: the viewer's window did not appear" >&2
    cat "$out/stderr.txt" >&2
    exit 1
fi
eval "$(xdotool getwindowgeometry --shell "$win")"

if [[ -n "$heaptrack" ]]; then
    # Attached once the window is up, so the start-up's allocations, made once, stay out of it.
    # heaptrack takes -p last.
    heaptrack -o "$root/$out/heaptrack" -p "$viewer_pid" >"$out/heaptrack.log" 2>&1 </dev/null &
    heaptrack_pid=$!
    for ((i = 0; i < 600; i++)); do
        grep -qs "injection finished" "$out/heaptrack.log" && break
        kill -0 "$heaptrack_pid" 2>/dev/null || break
        sleep 0.1
    done
    if ! grep -q "injection finished" "$out/heaptrack.log"; then
        echo "soak: heaptrack did not attach:" >&2
        cat "$out/heaptrack.log" >&2
        exit 1
    fi
fi
wx=$X wy=$Y ww=$WIDTH wh=$HEIGHT

# The main menu's submenu entry counts by position (0: a plain entry); random picks choose
# among every main-menu entry but Quit.
submenu_sizes=()
pickable=()
while IFS=$'\t' read -r count text _; do
    [[ "$text" == Quit ]] || pickable+=("${#submenu_sizes[@]}")
    submenu_sizes+=("$count")
done <"$out/menu_shape.txt"

# Picks main-menu entry $1 and, for a submenu, its entry $2, each a text or a position from 0,
# closing any menu left open first.
pick() { menu pick "$viewer_pid" "$win" "$@"; }

# ---- checks ----------------------------------------------------------------------------------

# The viewer's resident memory in MiB, one decimal: all of it (VmRSS) and the part that is
# anonymous memory (RssAnon: the heap and the driver's buffers, not mapped files).
rss_mib() {
    awk -v f="$1:" '$1 == f { printf "%.1f", $2 / 1024 }' "/proc/$viewer_pid/status" 2>/dev/null || echo 0
}
record_memory() {  # $1: when, e.g. "30s" or "round 2"
    memory_curve+=("$1 $(rss_mib VmRSS)")
    anon_curve+=("$1 $(rss_mib RssAnon)")
}

# Pure-colour pixels of the window: counts of red, green and blue in "r g b".
axis_pixels() {
    import -silent -window "$win" -depth 8 rgb:- 2>/dev/null | od -An -v -tx1 -w3 |
        awk '$0 == " ff 00 00" { r++ } $0 == " 00 ff 00" { g++ } $0 == " 00 00 ff" { b++ }
             END { print r + 0, g + 0, b + 0 }'
}

memory_curve=()
anon_curve=()
repaints=0
repaint_checks=0
# After "Reset" the first frame shows the red, green and blue axes. A viewer that no longer
# repaints keeps whatever it showed before, which rarely has all three.
check_repaint() {
    local t=$1 r=0 g=0 b=0 i
    repaint_checks=$((repaint_checks + 1))
    echo "t=${t}s check: Reset, wait for the axes" >>"$actions_log"
    if ! pick Reset; then
        fail "t=${t}s: the menu did not answer"
        return
    fi
    for ((i = 0; i < 100; i++)); do
        read -r r g b < <(axis_pixels)
        if ((r >= 40 && g >= 40 && b >= 40)); then
            repaints=$((repaints + 1))
            record_memory "${t}s"
            return
        fi
        alive || break
        sleep 0.2
    done
    fail "t=${t}s: no repaint with the axes after Reset (red $r, green $g, blue $b pixels)"
}

# ---- random input ----------------------------------------------------------------------------

picks=0
drags=0
clicks=0

random_point() {
    px=$((wx + RANDOM % ww))
    py=$((wy + RANDOM % wh))
}

clamp() {
    local v=$1 lo=$2 hi=$3
    ((v < lo)) && v=$lo
    ((v > hi)) && v=$hi
    echo "$v"
}

random_pick() {
    local main=${pickable[RANDOM % ${#pickable[@]}]} sub=-1
    local n=${submenu_sizes[main]}
    ((n > 0)) && sub=$((RANDOM % n))
    echo "pick $main $sub" >>"$actions_log"
    picks=$((picks + 1))
    if ((sub >= 0)); then
        pick "$main" "$sub"
    else
        pick "$main"
    fi
}

# A press, 1 to 40 moves of 1 to 16 pixels in one random direction (with a little wobble), and
# a release, all inside the window.
random_drag() {
    random_point
    local moves=$((1 + RANDOM % 40)) step=$((1 + RANDOM % 16))
    local dx=$((RANDOM % 3 - 1)) dy=$((RANDOM % 3 - 1)) k args=()
    ((dx == 0 && dy == 0)) && dx=1
    echo "drag from $((px - wx)),$((py - wy)) moves $moves step $step direction $dx,$dy" >>"$actions_log"
    args=(mousemove "$px" "$py" mousedown 1)
    for ((k = 0; k < moves; k++)); do
        px=$(clamp $((px + dx * step + RANDOM % 3 - 1)) "$wx" $((wx + ww - 1)))
        py=$(clamp $((py + dy * step + RANDOM % 3 - 1)) "$wy" $((wy + wh - 1)))
        args+=(mousemove "$px" "$py")
    done
    args+=(mouseup 1)
    drags=$((drags + 1))
    xdotool "${args[@]}"
}

random_click() {
    random_point
    echo "click $((px - wx)),$((py - wy))" >>"$actions_log"
    clicks=$((clicks + 1))
    xdotool mousemove "$px" "$py" click 1
}

# One drag of 10 steps to the left of the press point, in the window's middle.
fixed_drag() {
    local k args=(mousemove $((wx + ww / 2)) $((wy + wh / 2)) mousedown 1)
    for ((k = 1; k <= 10; k++)); do
        args+=(mousemove $((wx + ww / 2 - 1 - k % 2)) $((wy + wh / 2)))
    done
    args+=(mouseup 1)
    drags=$((drags + 1))
    xdotool "${args[@]}"
}

# The entry counts of the Shading and Culling submenus.
shade_count=$(menu count Shading)
cull_count=$(menu count Culling)
run_cycle() {
    local shading culling
    echo "pick Lighting > Turn on light (cycle)" >>"$actions_log"
    picks=$((picks + 1))
    pick Lighting "Turn on light" || return 1
    for ((shading = 0; shading < shade_count; shading++)); do
        for ((culling = 0; culling < cull_count; culling++)); do
            echo "cycle: shading $shading, culling $culling, drag" >>"$actions_log"
            picks=$((picks + 2))
            pick Shading "$shading" || return 1
            pick Culling "$culling" || return 1
            fixed_drag
        done
    done
}

record_memory 0s
start=$SECONDS
if [[ -n "$cycles" ]]; then
    echo "=== soak: $cycles rounds of the fixed cycle (window $win)"
    for ((round = 1; round <= cycles; round++)); do
        if ! run_cycle; then
            alive && fail "a menu did not open or close"
            break
        fi
        record_memory "round $round"
    done
    duration=$((SECONDS - start))
else
    echo "=== soak: $duration s of random input, rng $rng (window $win)"
fi
next_check=30
while [[ -z "$cycles" ]] && alive && ((SECONDS - start < duration)) && ((${#failures[@]} == 0)); do
    elapsed=$((SECONDS - start))
    if ((elapsed >= next_check)); then
        check_repaint "$elapsed"
        next_check=$((next_check + 30))
        continue
    fi
    choice=$((RANDOM % 10))
    if ((choice < 4)); then
        if ! random_pick && alive; then
            fail "a menu did not open or close"
        fi
    elif ((choice < 8)); then
        random_drag
    else
        random_click
    fi
done

# ---- the end ---------------------------------------------------------------------------------

status=""
if alive; then
    elapsed=$((SECONDS - start))
    if ((${#failures[@]} == 0)); then
        check_repaint "$elapsed"
    fi
    echo "quit" >>"$actions_log"
    pick Quit || true
    for ((i = 0; i < 600; i++)); do
        alive || break
        sleep 0.1
    done
    if alive; then
        fail "the viewer did not end after Quit"
    fi
fi
if ! alive; then
    set +e
    wait "$viewer_pid"
    status=$?
    set -e
    viewer_pid=""
fi

heap_summary=""
if [[ -n "$heaptrack_pid" ]]; then
    # heaptrack ends once the viewer has; its data file is then complete.
    for ((i = 0; i < 600; i++)); do
        kill -0 "$heaptrack_pid" 2>/dev/null || break
        sleep 0.1
    done
    wait "$heaptrack_pid" 2>/dev/null || true
    heaptrack_pid=""
    data=$(ls "$out"/heaptrack.* 2>/dev/null | grep -v '\.log$' | head -n 1 || true)
    if [[ -n "$data" ]]; then
        heaptrack_print -f "$data" --print-peaks 1 --print-leaks 1 --print-allocators 0 \
            --print-temporary 0 --peak-limit 5 --sub-peak-limit 3 >"$out/heaptrack.txt" 2>&1 || true
        peak=$(sed -nE 's/^peak heap memory consumption: *(.*)$/\1/p' "$out/heaptrack.txt")
        held=$(sed -nE 's/^total memory leaked: *(.*)$/\1/p' "$out/heaptrack.txt")
        heap_summary="heap allocated during the run: ${peak:-?} at the peak, ${held:-?} still held at the end"
    else
        heap_summary="heaptrack wrote no data, see $out/heaptrack.log"
    fi
fi

crashes=0
if [[ -n "$status" && "$status" -ne 0 ]]; then
    if grep -q '^quit$' "$actions_log"; then
        fail "exit status $status after Quit"
    else
        crashes=1
        fail "the viewer ended during the run with status $status"
    fi
fi
reports=$(grep -cE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$out/stderr.txt" || true)
if ((reports > 0)); then
    fail "$reports sanitizer report(s), see $out/stderr.txt"
fi

echo "=== soak: results"
if [[ -n "$cycles" ]]; then
    run="$cycles rounds of the fixed cycle in $duration s, $build build"
else
    run="$duration s, RNG $rng, $build build"
fi
echo "actions: $((picks + drags + clicks)) ($picks menu picks, $drags drags, $clicks clicks): $run"
echo "repaint checks: $repaints of $repaint_checks passed"
echo "memory (RSS, MiB, at start and at each check or round): ${memory_curve[*]}"
echo "anonymous memory (RssAnon, MiB, the same moments): ${anon_curve[*]}"
echo "crashes: $crashes; sanitizer reports: $reports; exit status after Quit: ${status:-none}"
[[ -z "$heap_summary" ]] || echo "$heap_summary (see $out/heaptrack.txt)"
curve=$(printf '%s, ' "${memory_curve[@]}")
echo
echo "| When, machine | Run | Actions | Memory (RSS, MiB, at start and at each check or round) | Result |"
echo "|---|---|---|---|---|"
echo "| $started, load average $load_before at the start, $(load_average) at the end |" \
    "$run${heaptrack:+, heaptrack} |" \
    "$((picks + drags + clicks)): $picks menu picks, $drags drags, $clicks clicks |" \
    "${curve%, } |" \
    "$repaints of $repaint_checks repaint checks, $crashes crashes, $reports sanitizer reports," \
    "exit status ${status:-none} |"
echo "log: $actions_log, $out/stdout.txt, $out/stderr.txt"
if ((${#failures[@]} > 0)); then
    echo "=== soak FAILED: ${#failures[@]} problem(s)" >&2
    exit 1
fi
echo "=== soak passed"
