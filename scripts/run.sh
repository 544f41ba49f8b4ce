#!/usr/bin/env bash
# Builds and runs the viewer from the repository root, so that texture/ is found.
# With a usable display the viewer runs in the foreground. Without one, the script starts
# its own Xvfb, waits for the first frame, saves a screenshot of the window, prints its path
# and stops the viewer and Xvfb again.
# `scripts/run.sh --gallery DIR` renders every scene and mode into DIR (relative to where the
# script is called from) and exits with the viewer's status; it too uses Xvfb without a display.
# So does `scripts/run.sh --render TEXT OUT.png`, which draws one state's frame into OUT.png.
# What the viewer answers without a display (--help, --version, a command line it refuses)
# comes straight from it, with its own status, and no Xvfb is started.
# KORVATH_RUN_BINARY names a viewer already built to run instead (the tests use it); nothing
# is then installed or built.
set -euo pipefail

caller_dir=$PWD
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
source scripts/xvfb.sh

if [[ -n "${KORVATH_RUN_BINARY:-}" ]]; then
    binary=$KORVATH_RUN_BINARY
else
    bash scripts/install-deps.sh run
    # The whole release preset: the viewer and its icon, so that `cmake --install build/release`
    # works right after this script.
    cmake --preset release >/dev/null
    cmake --build --preset release
    binary="$root/build/release/korvath"
fi

# Without a display, the viewer is first asked with none at all: it answers --help, --version
# and a command line it cannot use before it looks for a display, and otherwise says only that
# it has none. A -display among the arguments names the display itself, so nothing is asked.
if ! display_usable; then
    named_display=""
    for arg in "$@"; do
        [[ "$arg" == "-display" ]] && named_display=1
    done
    if [[ -z "$named_display" ]]; then
        answer_dir=$(mktemp -d "${TMPDIR:-/tmp}/korvath-run.XXXXXX")
        answer_status=0
        (cd "$caller_dir" && env -u DISPLAY "$binary" "$@") \
            >"$answer_dir/out" 2>"$answer_dir/err" </dev/null || answer_status=$?
        if ! grep -q '^korvath: no X display' "$answer_dir/err"; then
            cat "$answer_dir/out"
            cat "$answer_dir/err" >&2
            rm -rf "$answer_dir"
            exit "$answer_status"
        fi
        rm -rf "$answer_dir"
    fi
fi

one_run=""
if [[ "${1:-}" == "--gallery" ]]; then
    if [[ $# -lt 2 || -z "$2" ]]; then
        echo "run: usage: scripts/run.sh --gallery DIR" >&2
        exit 2
    fi
    # The viewer runs from the repository root (for texture/), so DIR is made absolute first.
    dir=$2
    [[ "$dir" == /* ]] || dir="$caller_dir/$dir"
    shift 2
    set -- --gallery "$dir" "$@"
    one_run=1
elif [[ "${1:-}" == "--render" ]]; then
    if [[ $# -lt 3 || -z "$3" ]]; then
        echo "run: usage: scripts/run.sh --render TEXT OUT.png" >&2
        exit 2
    fi
    # OUT.png, like the gallery's DIR, is made absolute first.
    text=$2
    file=$3
    [[ "$file" == /* ]] || file="$caller_dir/$file"
    shift 3
    set -- --render "$text" "$file" "$@"
    one_run=1
fi

if [[ -n "$one_run" ]]; then
    if display_usable; then
        exec "$binary" "$@"
    fi
    trap stop_xvfb EXIT
    unset DISPLAY
    start_xvfb
    log=$(mktemp -d "${TMPDIR:-/tmp}/korvath-one-run.XXXXXX")
    # Xvfb now and then resets a new connection, and freeglut then ends the viewer at once,
    # so that case is tried again. Each stream goes where the viewer sent it.
    status=1
    for ((attempt = 1; attempt <= 5; attempt++)); do
        "$binary" "$@" >"$log/out" 2>"$log/err" </dev/null && status=0 || status=$?
        ((status == 0)) && break
        grep -q "failed to open display" "$log/err" || break
    done
    cat "$log/out"
    cat "$log/err" >&2
    rm -rf "$log"
    exit "$status"
fi

if display_usable; then
    exec "$binary" "$@"
fi

shots="$root/build/screenshots"
mkdir -p "$shots"
shot="$shots/korvath-first-frame.png"
log="$shots/korvath-run.log"
rm -f "$shot"

korvath_pid=""
cleanup() {
    stop_process "$korvath_pid"
    korvath_pid=""
    stop_xvfb
}
trap cleanup EXIT

unset DISPLAY
start_xvfb

fail() {
    echo "run: $*" >&2
    echo "--- korvath output ($log):" >&2
    cat "$log" >&2
    exit 1
}

# Starts the viewer and waits for its window. Xvfb now and then resets a new connection, and
# freeglut then ends the viewer at once, so that case is tried again.
window=""
for ((attempt = 1; attempt <= 5; attempt++)); do
    "$binary" "$@" >"$log" 2>&1 </dev/null &
    korvath_pid=$!
    for ((i = 0; i < 300; i++)); do
        kill -0 "$korvath_pid" 2>/dev/null || break
        window=$(xdotool search --onlyvisible --name '^Korvath \(Dunmere\)$' 2>/dev/null | head -n 1 || true)
        [[ -n "$window" ]] && break
        sleep 0.1
    done
    [[ -n "$window" ]] && break
    if kill -0 "$korvath_pid" 2>/dev/null; then
        fail "no window titled 'Korvath (Dunmere)' after 30 s"
    fi
    wait "$korvath_pid" 2>/dev/null || true
    korvath_pid=""
    grep -q "failed to open display" "$log" || fail "korvath exited before showing its window"
done
[[ -n "$window" ]] || fail "korvath could not open the display"

drawn=""
for ((i = 0; i < 300; i++)); do
    kill -0 "$korvath_pid" 2>/dev/null || fail "korvath exited before drawing"
    if import -silent -window "$window" "png:$shot.tmp" 2>/dev/null; then
        max=$(identify -format '%[max]' "$shot.tmp" 2>/dev/null || echo 0)
        if [[ "${max%%.*}" =~ ^[0-9]+$ ]] && ((${max%%.*} > 0)); then
            mv "$shot.tmp" "$shot"
            drawn=1
            break
        fi
    fi
    sleep 0.1
done
rm -f "$shot.tmp"
[[ -n "$drawn" ]] || fail "the window stayed black for 30 s"

echo "korvath output:"
cat "$log"
echo "screenshot: $shot"
