#!/usr/bin/env bash
# scripts/install-deps.sh [GROUP...]
#
# Installs the Debian packages of the named groups, and only those that are missing. Each script
# asks for the groups it needs, so running the viewer does not pull in the test, fuzz or
# packaging tools. Without a group it installs every group but profile, windows and web. Runs as
# root, or through sudo otherwise. Needs no terminal.
#
#   scripts/install-deps.sh --list     the groups and their packages
set -euo pipefail

# --no-install-recommends keeps ImageMagick from pulling in dozens of packages. The Mesa
# driver packages are deliberately absent: naming them upgrades the Mesa stack.
declare -A groups=(
    # Build the viewer (X11 for its window's identity) and run it; without a display
    # scripts/run.sh starts Xvfb, finds the window with xdotool and saves a screenshot with
    # ImageMagick.
    [run]="cmake g++ freeglut3-dev libglu1-mesa-dev libgl-dev libglew-dev libpng-dev libx11-dev
           xvfb xauth xdotool imagemagick"
    # The test and benchmark builds: GoogleTest, Google Benchmark and stb_image for the
    # benchmarks (the ci preset builds them too), and xprop (x11-utils), with which the
    # end-to-end tests read the window's class, process and icon; EGL and OpenGL ES, with which
    # the browser build's GL subset draws natively in its tests; openbox, a small window manager,
    # and wmctrl, which asks it to close or restore the window, for the tests on a desktop.
    [test]="libgtest-dev libbenchmark-dev libstb-dev x11-utils libegl-dev libgles-dev openbox wmctrl"
    # The second compiler and the linter of the test command.
    [clang]="clang clang-tidy"
    # The Debian package and its checks (scripts/package-test.sh): dpkg-shlibdeps for the
    # package's dependencies, lintian, desktop-file-validate and man for the man page.
    [package]="dpkg-dev lintian desktop-file-utils man-db"
    # The fuzz target (fuzz/run.sh): clang and its libFuzzer and sanitizer runtime.
    [fuzz]="clang libclang-rt-14-dev"
    # Tracing the release viewer's heap during a soak (tests/soak/run.sh --heaptrack); heaptrack
    # attaches to the running viewer through gdb.
    [profile]="heaptrack gdb"
    # The Windows build, cross-compiled with MinGW-w64 and run under Wine.
    [windows]="g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 dpkg-dev"
    # The browser build (scripts/web.sh) with Debian's emscripten, and its tests (web/test):
    # Firefox ESR and Chromium driven from Node, with the driver from npm.
    [web]="emscripten firefox-esr chromium nodejs npm"
)
order=(run test clang package fuzz profile windows web)

usage() {
    echo "usage: scripts/install-deps.sh [GROUP...]   (groups: ${order[*]}; none: all but profile, windows and web)" >&2
    exit 2
}

if [[ "${1:-}" == --list || "${1:-}" == --help ]]; then
    for g in "${order[@]}"; do
        # shellcheck disable=SC2086 # the list is split into words on purpose
        printf '%-8s %s\n' "$g" "$(echo ${groups[$g]})"
    done
    exit 0
fi

wanted=("$@")
if ((${#wanted[@]} == 0)); then
    wanted=(run test clang package fuzz)
fi

packages=()
for g in "${wanted[@]}"; do
    [[ -n "${groups[$g]+set}" ]] || { echo "install-deps: unknown group '$g'" >&2; usage; }
    # shellcheck disable=SC2206 # the list is split into words on purpose
    packages+=(${groups[$g]})
done

# What the installed packages provide besides themselves: a Node.js package from outside
# Debian, for one, brings its own npm, and asking for Debian's would remove it.
provided=" $(dpkg-query -W -f='${db:Status-Abbrev} ${Provides}\n' 2>/dev/null |
    awk '/^ii /{$1=""; print}' | tr ',' ' ' | sed 's/([^)]*)//g' | tr -s ' \n' '  ') "

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    if [[ "$status" != "install ok installed" && "$provided" != *" $p "* && " ${missing[*]} " != *" $p "* ]]; then
        missing+=("$p")
    fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
    echo "install-deps: all packages present (${wanted[*]})"
    exit 0
fi

if [[ $(id -u) -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    # At a terminal sudo may ask for a password; without one it must not wait for input.
    if [[ -t 0 ]]; then as_root=(sudo); else as_root=(sudo -n); fi
else
    echo "install-deps: missing ${missing[*]}; run as root or install sudo" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
echo "install-deps: installing ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update </dev/null
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" </dev/null
