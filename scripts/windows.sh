#!/usr/bin/env bash
# The Windows build, made and tested on Debian 12 (run from the repository root, as root):
#   1. installs the MinGW-w64 cross compilers and Wine from Debian, only what is missing;
#   2. fetches freeglut, GLEW and libpng as Debian source packages at pinned versions, checks
#      every file against third_party/windows-sources.sha256 and cross-builds them, with
#      GoogleTest from Debian's own sources, once into build/windows/deps (reused later);
#   3. cross-builds the static korvath.exe and the unit and GL test programs, and checks that
#      korvath.exe needs no DLL beyond Windows' own;
#   4. packages build/windows/korvath-<version>-win64.zip;
#   5. runs under Wine, on a private Xvfb, with one persistent wineserver: --version and --help
#      against the Linux build's, the unit and GL tests, the gallery against the Linux build's
#      gallery, and the unzipped program started from an unrelated folder.
# Exits non-zero on any failure.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
source scripts/xvfb.sh

out="$root/build/windows"
prefix="$out/deps"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
hashes="$root/third_party/windows-sources.sha256"

# The Debian source packages of the third-party libraries, pinned. (A newer libpng security
# version is listed in bookworm-security, but its files are not in the archive's pool.)
source_packages=(freeglut=3.4.0-1 glew=2.2.0-4 libpng1.6=1.6.39-2+deb12u5)
freeglut_dir=freeglut-3.4.0
glew_dir=glew-2.2.0
libpng_dir=libpng1.6-1.6.39
gtest_source=/usr/src/googletest

# Images of the same state may differ in this many pixels (of 640,000) between the Windows and
# the Linux gallery. GL draws through the same Mesa on both, but under Wine the GLU functions are
# Wine's own glu32, which in a trial put one pixel of a line-mode quadric's edge elsewhere than
# Mesa's GLU. A wrong state, texture or transform changes thousands of pixels.
gallery_tolerance=16

stage_start=$SECONDS
say() { echo "windows: [$((SECONDS - stage_start)) s] $*"; }

as_root() {
    if [[ $(id -u) -eq 0 ]]; then
        "$@"
    else
        sudo -n "$@"
    fi
}

# ---------------------------------------------------------------- packages

install_packages() {
    # The cross compilers, Wine and dpkg-source, and the Linux build that is the reference for
    # the outputs and the gallery.
    bash scripts/install-deps.sh run test windows
}

# apt-get source needs the deb-src indexes: add deb-src to the Debian entries' types.
enable_deb_src() {
    if apt-cache showsrc "${source_packages[0]%%=*}" 2>/dev/null | grep -q "^Version: ${source_packages[0]#*=}$"; then
        return 0
    fi
    local changed=0 f
    for f in /etc/apt/sources.list.d/*.sources; do
        [[ -f "$f" ]] || continue
        grep -q 'debian.org/debian' "$f" || continue
        if grep -q '^Types: deb$' "$f"; then
            say "adding deb-src to $f"
            as_root sed -i 's/^Types: deb$/Types: deb deb-src/' "$f"
            changed=1
        fi
    done
    if [[ -f /etc/apt/sources.list ]] &&
        grep -qE '^deb [^#]*debian.org/debian' /etc/apt/sources.list &&
        ! grep -qE '^deb-src ' /etc/apt/sources.list; then
        say "adding deb-src lines to /etc/apt/sources.list"
        grep -E '^deb [^#]*debian.org/debian' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
            as_root tee -a /etc/apt/sources.list >/dev/null
        changed=1
    fi
    ((changed)) || { echo "windows: no Debian entry to add deb-src to" >&2; return 1; }
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update </dev/null
}

# ---------------------------------------------------------------- third-party sources

# Checks the files in dir against the committed hashes: every listed file present and
# matching, and nothing unlisted.
check_sources() {
    local dir=$1 f
    (cd "$dir" && grep -vE '^(#|$)' "$hashes" | sha256sum --check --strict --quiet) || return 1
    for f in "$dir"/*; do
        [[ -f "$f" ]] || continue
        grep -qE "  $(basename "$f" | sed 's/[.+]/\\&/g')\$" "$hashes" || {
            echo "windows: $(basename "$f") is not listed in $hashes" >&2
            return 1
        }
    done
}

fetch_sources() {
    local dl="$out/sources/download"
    if [[ -d "$dl" ]] && check_sources "$dl" 2>/dev/null; then
        say "third-party sources present and checked"
    else
        enable_deb_src
        rm -rf "$out/sources"
        mkdir -p "$dl"
        say "apt-get source ${source_packages[*]}"
        # Fetched as root into our own folder; apt's sandbox user could not write there.
        (cd "$dl" && apt-get -o APT::Sandbox::User=root source --download-only "${source_packages[@]}")
        check_sources "$dl" || {
            echo "windows: the downloaded sources do not match $hashes" >&2
            return 1
        }
        say "sources match $hashes"
    fi
    local dsc name
    for dsc in "$dl"/*.dsc; do
        name=$(basename "$dsc" .dsc)
        name=${name/_/-}
        name=${name%-*}
        [[ -d "$out/sources/$name" ]] && continue
        # Unpacks the upstream sources and applies Debian's patches (libpng's security fixes).
        dpkg-source -x "$dsc" "$out/sources/$name" >"$out/sources/$name.log" 2>&1 ||
            { cat "$out/sources/$name.log" >&2; return 1; }
    done
    for name in "$freeglut_dir" "$glew_dir" "$libpng_dir"; do
        [[ -d "$out/sources/$name" ]] || { echo "windows: $name was not unpacked" >&2; return 1; }
    done
    [[ -f "$gtest_source/CMakeLists.txt" ]] || {
        echo "windows: GoogleTest's sources are missing from $gtest_source (libgtest-dev)" >&2
        return 1
    }
}

# ---------------------------------------------------------------- third-party builds

# What the third-party builds depend on: the pinned sources, the toolchain file, the cross
# compiler's and GoogleTest's Debian versions. A change to any of them builds them again.
deps_key() {
    {
        cat "$hashes" "$toolchain"
        dpkg-query -W -f='${Version}\n' g++-mingw-w64-x86-64-posix libz-mingw-w64-dev libgtest-dev
    } | sha256sum | cut -d' ' -f1
}

# cross_build NAME SOURCE [CMAKE ARGS...]: configures, builds and installs into $prefix once;
# a stamp records the success, so a later run with the same deps_key reuses it.
cross_build() {
    local name=$1 src=$2
    shift 2
    local stamp="$prefix/.built-$name"
    if [[ -f "$stamp" && "$(cat "$stamp")" == "$key" ]]; then
        say "$name: reusing the build in $prefix"
        return 0
    fi
    say "$name: cross-building"
    local dir="$out/deps-build/$name"
    rm -rf "$dir"
    mkdir -p "$dir"
    cmake -S "$src" -B "$dir" -G "Unix Makefiles" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DKORVATH_WINDOWS_PREFIX="$prefix" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$dir.log" 2>&1 ||
        { cat "$dir.log" >&2; return 1; }
    { cmake --build "$dir" -j2 && cmake --install "$dir"; } >>"$dir.log" 2>&1 ||
        { tail -50 "$dir.log" >&2; return 1; }
    echo "$key" >"$stamp"
    say "$name: installed"
}

build_third_party() {
    local key
    key=$(deps_key)
    if [[ -d "$prefix" && "$(cat "$prefix/.key" 2>/dev/null)" != "$key" ]]; then
        say "the sources, the toolchain or the compilers changed: building the libraries again"
        rm -rf "$prefix" "$out/deps-build"
    fi
    mkdir -p "$prefix"
    echo "$key" >"$prefix/.key"
    local sysroot=/usr/x86_64-w64-mingw32
    cross_build freeglut "$out/sources/$freeglut_dir" \
        -DFREEGLUT_BUILD_SHARED_LIBS=OFF -DFREEGLUT_BUILD_STATIC_LIBS=ON \
        -DFREEGLUT_BUILD_DEMOS=OFF -DFREEGLUT_REPLACE_GLUT=OFF
    cross_build glew "$out/sources/$glew_dir/build/cmake" \
        -DBUILD_UTILS=OFF -DBUILD_SHARED_LIBS=OFF
    cross_build libpng "$out/sources/$libpng_dir" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
        -DZLIB_INCLUDE_DIR="$sysroot/include" -DZLIB_LIBRARY="$sysroot/lib/libz.a"
    cross_build googletest "$gtest_source" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON
}

# The licences of everything linked into korvath.exe, shipped in the zip's licenses/.
gather_licenses() {
    local dir="$prefix/licenses" src="$out/sources"
    mkdir -p "$dir"
    cp "$src/$freeglut_dir/COPYING" "$dir/freeglut.txt"
    cp "$src/$glew_dir/LICENSE.txt" "$dir/glew.txt"
    cp "$src/$libpng_dir/LICENSE" "$dir/libpng.txt"
    cp /usr/share/doc/libz-mingw-w64-dev/copyright "$dir/zlib.txt"
    cp /usr/share/doc/mingw-w64-common/copyright "$dir/mingw-w64-runtime.txt"
    cp /usr/share/doc/gcc-mingw-w64-base/copyright "$dir/gcc-runtime.txt"
    local zlib_version gcc_version mingw_version
    zlib_version=$(dpkg-query -W -f='${Version}' libz-mingw-w64-dev)
    gcc_version=$(dpkg-query -W -f='${Version}' gcc-mingw-w64-x86-64-posix)
    mingw_version=$(dpkg-query -W -f='${Version}' mingw-w64-common)
    cat >"$dir/README.txt" <<EOT
korvath.exe is linked statically with these libraries; each file here is its licence.

freeglut.txt           freeglut 3.4.0 (Debian source package freeglut ${source_packages[0]#*=})
glew.txt               GLEW 2.2.0 (Debian source package glew ${source_packages[1]#*=})
libpng.txt             libpng 1.6.39 (Debian source package libpng1.6 ${source_packages[2]#*=})
zlib.txt               zlib (Debian package libz-mingw-w64-dev $zlib_version)
mingw-w64-runtime.txt  the MinGW-w64 C run-time and winpthreads (mingw-w64 $mingw_version)
gcc-runtime.txt        the GCC run-time libraries, libstdc++ and libgcc, under the GCC
                       Runtime Library Exception (gcc-mingw-w64 $gcc_version)
EOT
}

# ---------------------------------------------------------------- korvath.exe and the zip

win_build="$out/korvath"

build_korvath() {
    say "korvath.exe and the Windows tests: configure and build"
    cmake -S "$root" -B "$win_build" -G "Unix Makefiles" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DKORVATH_WINDOWS_PREFIX="$prefix" \
        -DCMAKE_BUILD_TYPE=Release -DKORVATH_WERROR=ON -DKORVATH_BUILD_TESTS=ON \
        -DKORVATH_BUILD_TOOLS=OFF -DKORVATH_BUILD_BENCH=OFF >"$out/korvath-configure.log" 2>&1 ||
        { cat "$out/korvath-configure.log" >&2; return 1; }
    cmake --build "$win_build" -j2
}

# Only Windows' own DLLs may be imported: the zip carries no other.
check_static() {
    local exe=$1 dll bad=()
    local allowed=" advapi32.dll gdi32.dll glu32.dll kernel32.dll msvcrt.dll opengl32.dll user32.dll winmm.dll "
    while read -r dll; do
        [[ "$allowed" == *" ${dll,,} "* ]] || bad+=("$dll")
    done < <(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
    if ((${#bad[@]})); then
        echo "windows: $(basename "$exe") needs DLLs that are not Windows' own: ${bad[*]}" >&2
        return 1
    fi
    say "$(basename "$exe") imports only Windows' own DLLs"
}

package_zip() {
    local version
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$win_build/CMakeCache.txt")
    zip="$out/korvath-$version-win64.zip"
    rm -f "$zip" "$win_build"/korvath-*-win64.zip
    (cd "$win_build" && cpack -G ZIP >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log" >&2; return 1; }
    mv "$win_build/korvath-$version-win64.zip" "$zip"
    say "packaged $zip"
}

# ---------------------------------------------------------------- tests under Wine

linux_korvath="$root/build/ci/korvath"

# The Linux build of the same sources, for the reference outputs and pictures.
build_linux_reference() {
    say "the Linux reference build (ci preset, korvath only)"
    cmake --preset ci >"$out/linux-configure.log" 2>&1 || { cat "$out/linux-configure.log" >&2; return 1; }
    cmake --build --preset ci --target korvath
}

wine_started=0
start_wine() {
    export WINEPREFIX="$out/wine" WINEDEBUG=-all WINEARCH=win64
    # No Mono or Gecko prompt: the prefix needs neither.
    export WINEDLLOVERRIDES="mscoree,mshtml="
    # A prefix whose set-up did not finish is made again.
    if [[ ! -f "$WINEPREFIX/.korvath-ready" ]]; then
        say "creating the Wine prefix"
        rm -rf "$WINEPREFIX"
        wineboot -i >"$out/wineboot.log" 2>&1 || { cat "$out/wineboot.log" >&2; return 1; }
        # The set-up's server lingers for a few seconds; a persistent one starts after it.
        wineserver -w
        touch "$WINEPREFIX/.korvath-ready"
    fi
    # One server for every run, instead of one started and stopped per program.
    wineserver -p
    wine_started=1
}

stop_wine() {
    if ((wine_started)); then
        wineserver -k 2>/dev/null || true
        wine_started=0
    fi
}

failures=0
fail() {
    echo "windows: FAILED: $*" >&2
    failures=$((failures + 1))
}

# --version and --help print what the Linux build prints (Windows' console ends lines with CRLF).
test_options() {
    local opt expected actual
    for opt in --version --help; do
        expected=$("$linux_korvath" "$opt")
        if ! actual=$(wine "$win_build/korvath.exe" "$opt" | tr -d '\r'); then
            fail "korvath.exe $opt exited with a failure"
        elif [[ "$actual" != "$expected" ]]; then
            fail "korvath.exe $opt prints something else than the Linux build:"
            diff <(echo "$expected") <(echo "$actual") >&2 || true
        else
            say "korvath.exe $opt prints what the Linux build prints"
        fi
    done
}

# Left out of the Windows run, each for a reason of the platform, not of the program:
#   BmpTest.WriteToAFullDiskFails   writes to Linux's /dev/full, which has no Windows
#                                   counterpart (the test would skip itself)
#   ShaderGl.FailuresEndTheProcess  checks its death tests' standard error with POSIX regular
#                                   expressions ([^\n]), which GoogleTest's Windows build,
#                                   limited to its simple syntax, cannot read
windows_test_filter='-BmpTest.WriteToAFullDiskFails:ShaderGl.FailuresEndTheProcess'

# Every unit and GL test program, each run once as a whole under Wine.
test_programs() {
    local exe name log passed=0 programs=0
    mkdir -p "$out/test-logs"
    say "unit and GL tests under Wine (filter $windows_test_filter)"
    for exe in "$win_build"/tests/test_*.exe "$win_build"/tests/gl_*.exe; do
        name=$(basename "$exe" .exe)
        log="$out/test-logs/$name.log"
        programs=$((programs + 1))
        # From the tests' folder, as CTest runs them on Linux.
        if ! (cd "$win_build/tests" && KORVATH_REQUIRE_DISPLAY=1 wine "$exe" --gtest_brief=1 \
            --gtest_filter="$windows_test_filter") >"$log" 2>&1; then
            fail "$name (log: $log)"
            grep -E -A15 'Failure|FAILED' "$log" | head -60 >&2 || true
            continue
        fi
        if grep -q 'SKIPPED' "$log"; then
            fail "$name skipped tests (log: $log)"
            continue
        fi
        local n
        # Windows' console ends its lines with CRLF.
        n=$(tr -d '\r' <"$log" | sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\.$/\1/p' | tail -1)
        if [[ -z "$n" ]]; then
            fail "$name printed no result (log: $log)"
            continue
        fi
        passed=$((passed + n))
    done
    say "$programs test programs, $passed tests passed under Wine"
}

# The number of pixels in which two PNG files differ (ImageMagick's absolute error count).
differing_pixels() {
    local n
    n=$(compare -metric AE "$1" "$2" null: 2>&1 >/dev/null) || true
    [[ "$n" =~ ^[0-9]+$ ]] || { echo "windows: cannot compare $1 and $2: $n" >&2; return 1; }
    echo "$n"
}

# The Windows gallery against the Linux build's gallery of the same sources.
test_gallery() {
    local linux="$out/gallery-linux" windows="$out/gallery-windows"
    rm -rf "$linux" "$windows"
    say "gallery: Linux build"
    (cd "$root" && "$linux_korvath" --gallery "$linux") >"$out/gallery-linux.log" 2>&1 ||
        { fail "the Linux gallery (log: $out/gallery-linux.log)"; return 0; }
    say "gallery: korvath.exe under Wine"
    (cd "$root" && wine "$win_build/korvath.exe" --gallery "$windows") >"$out/gallery-windows.log" 2>&1 ||
        { fail "the Windows gallery (log: $out/gallery-windows.log)"; return 0; }
    compare_galleries "$linux" "$windows" "$gallery_tolerance" "Windows vs Linux"
}

# compare_galleries A B TOLERANCE WHAT: the 80 images of A against those of B.
compare_galleries() {
    local a=$1 b=$2 tolerance=$3 what=$4 f name n worst=-1 worst_name="" count=0 over=0
    local files=("$a"/world-*.png "$a"/solar-*.png "$a"/surface-*.png "$a"/control-points.png "$a"/curve.png)
    for f in "${files[@]}"; do
        name=$(basename "$f")
        if [[ ! -f "$b/$name" ]]; then
            fail "$what: $name is missing"
            continue
        fi
        n=$(differing_pixels "$f" "$b/$name") || { fail "$what: $name cannot be compared"; continue; }
        count=$((count + 1))
        if ((n > worst)); then
            worst=$n
            worst_name=$name
        fi
        if ((n > tolerance)); then
            over=$((over + 1))
            echo "windows: $what: $name differs in $n pixels" >&2
        fi
    done
    if ((count != 80)); then
        fail "$what: $count images compared, not 80"
    fi
    if ((over)); then
        fail "$what: $over images differ in more than $tolerance pixels"
    fi
    if ((worst == 0)); then
        say "$what: $count images, every one identical (tolerance $tolerance differing pixels)"
    else
        say "$what: $count images, worst $worst_name with $worst differing pixels (tolerance $tolerance)"
    fi
}

# Unzipped anywhere and started from an unrelated folder, the program finds its images beside
# itself: no "can't open" line, and the textured pictures equal those of the build tree's run.
# The same program without its texture folder must miss them, or the check proves nothing.
test_unzipped() {
    # Unzipped under a folder name beyond ASCII, as in C:\Users\Zoë\Downloads.
    local place="$out/unzipped/Zoë" elsewhere="$out/unrelated-folder"
    rm -rf "$out/unzipped" "$elsewhere"
    mkdir -p "$place" "$elsewhere"
    (cd "$place" && cmake -E tar xf "$zip")
    local top="$place/$(basename "$zip" .zip)"
    local expected
    for expected in korvath.exe README.md LICENSE texture/mandrill.bmp texture/sun.bmp \
        texture/earth.bmp texture/moon.bmp texture/draw.bmp texture/icecream.bmp \
        licenses/README.txt licenses/freeglut.txt licenses/glew.txt licenses/libpng.txt \
        licenses/zlib.txt licenses/mingw-w64-runtime.txt licenses/gcc-runtime.txt \
        doc/tour.md doc/tour.html; do
        [[ -f "$top/$expected" ]] || fail "the zip lacks $expected"
    done
    # Every picture the tour's page shows is beside it.
    local picture
    while IFS= read -r picture; do
        [[ -f "$top/doc/$picture" ]] || fail "doc/tour.html shows $picture, which the zip lacks"
    done < <(grep -o '<img src="[^"]*"' "$top/doc/tour.html" | cut -d'"' -f2)
    grep -q '<img src="images/' "$top/doc/tour.html" || fail "doc/tour.html shows no picture"
    check_static "$top/korvath.exe" || fail "the zipped korvath.exe is not self-contained"

    say "the unzipped korvath.exe, started from an unrelated folder"
    local log="$out/unzipped.log"
    (cd "$elsewhere" && wine "$top/korvath.exe" --gallery gallery) >"$log" 2>&1 ||
        fail "the unzipped gallery run (log: $log)"
    if grep -q "can't open" "$log"; then
        fail "the unzipped korvath.exe did not find its images:"
        grep "can't open" "$log" >&2
    fi
    compare_galleries "$out/gallery-windows" "$elsewhere/gallery" 0 "unzipped vs build tree"
    # Its index page links the tour's page beside the program, not the Markdown.
    grep -q 'doc/tour.html#step-1"' "$elsewhere/gallery/index.html" ||
        fail "the unzipped gallery's index.html does not link doc/tour.html beside korvath.exe"

    # Without texture/ beside it the same program must say what it misses.
    mkdir -p "$out/bare"
    cp "$top/korvath.exe" "$out/bare/"
    rm -rf "$elsewhere/bare-gallery"
    (cd "$elsewhere" && wine "$out/bare/korvath.exe" --gallery bare-gallery) >"$out/bare.log" 2>&1 || true
    if [[ $(grep -c "can't open file: texture/" "$out/bare.log") -ne 6 ]]; then
        fail "korvath.exe without texture/ did not report the six missing images (log: $out/bare.log)"
    else
        say "without texture/ beside it, korvath.exe reports the six images missing"
    fi
    rm -rf "$out/bare" "$elsewhere/bare-gallery"
}

cleanup() {
    stop_wine
    stop_xvfb
}

main() {
    install_packages
    fetch_sources
    build_third_party
    gather_licenses
    build_korvath
    check_static "$win_build/korvath.exe"
    package_zip
    build_linux_reference

    trap cleanup EXIT
    unset DISPLAY
    start_xvfb
    start_wine
    test_options
    test_programs
    test_gallery
    test_unzipped

    say "done in $((SECONDS - stage_start)) s"
    if ((failures)); then
        echo "windows: $failures check(s) FAILED" >&2
        return 1
    fi
    echo "windows: all checks passed; $zip"
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
    main "$@"
fi
