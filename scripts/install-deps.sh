#!/usr/bin/env bash
# Installs the Debian packages needed to build korvath and run its tests, and only those
# that are missing. Runs as root, or through sudo otherwise. Needs no terminal.
set -euo pipefail

# --no-install-recommends keeps ImageMagick from pulling in dozens of packages. The Mesa
# driver packages are deliberately absent: naming them upgrades the Mesa stack.
packages=(
    cmake
    g++
    clang
    clang-tidy
    libclang-rt-14-dev
    freeglut3-dev
    libglu1-mesa-dev
    libgl-dev
    libglew-dev
    libx11-dev
    libgtest-dev
    libpng-dev
    libbenchmark-dev
    xvfb
    xauth
    xdotool
    imagemagick
    # xprop, with which the end-to-end tests read the window's class, process and icon.
    x11-utils
    libstb-dev
    # Packaging and its checks (scripts/package-test.sh): dpkg-shlibdeps for the package's
    # dependencies, lintian, desktop-file-validate and man for the man page.
    dpkg-dev
    lintian
    desktop-file-utils
    man-db
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    if [[ "$status" != "install ok installed" ]]; then
        missing+=("$p")
    fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
    echo "install-deps: all packages present"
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
