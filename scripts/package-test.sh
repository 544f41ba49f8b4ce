#!/usr/bin/env bash
# Builds the Debian package in a release build (preset `package`) and checks it: its file
# name, its contents (dpkg-deb -c), its control fields and dependencies (dpkg-deb -f), lintian,
# the desktop entry, the man page and the icon. Checks `cmake --install` into a prefix too.
# Then unpacks the package with dpkg-deb -x (nothing is installed on the machine) and runs the
# installed-tree end-to-end tests against the unpacked tree, under the display it is given or
# a private Xvfb. Exits non-zero if any check fails. scripts/test.sh runs it as its `package` stage.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
source scripts/xvfb.sh

bash scripts/install-deps.sh run test package

work=$(mktemp -d "${TMPDIR:-/tmp}/korvath-package.XXXXXX")
cleanup() {
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
pass() { echo "ok: $*"; }
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

echo "=== package: configure, build and make the .deb"
cmake --preset package
cmake --build --preset package
version=$(build/package/korvath --version)
version=${version#korvath }
arch=$(dpkg --print-architecture)
rm -f build/package/korvath_*.deb
(cd build/package && cpack -G DEB)
deb=build/package/korvath_${version}_${arch}.deb
if [[ ! -f "$deb" ]]; then
    fail "cpack made no $deb"
    exit 1
fi
pass "cpack made $deb"

# The files of an installed tree, relative to its prefix. The package keeps Debian's names for
# the documentation (copyright, changelog.gz) and compresses the man page.
common=(
    bin/korvath
    share/korvath/texture/mandrill.bmp
    share/korvath/texture/sun.bmp
    share/korvath/texture/earth.bmp
    share/korvath/texture/moon.bmp
    share/korvath/texture/draw.bmp
    share/korvath/texture/icecream.bmp
    share/applications/korvath.desktop
    share/icons/hicolor/256x256/apps/korvath.png
    share/doc/korvath/README.md
    share/doc/korvath/tour.md
    share/doc/korvath/teaching-notes.md
    share/doc/korvath/tour.html
)
in_package=("${common[@]}" share/man/man1/korvath.1.gz share/doc/korvath/copyright
    share/doc/korvath/changelog.gz)
in_prefix=("${common[@]}" share/man/man1/korvath.1 share/doc/korvath/LICENSE)

# The pictures the installed documents (the tour as Markdown and as a page) show;
# check_doc_links checks them.
pictures=share/doc/korvath/images/

# Compares a listing of files (one per line, relative) with the expected ones, leaving out the
# pictures of the documentation.
same_files() {
    local what=$1 listing=$2
    shift 2
    listing=$(grep -v "^$pictures" <<<"$listing" || true)
    local expected
    expected=$(printf '%s\n' "$@" | sort)
    if [[ "$(sort <<<"$listing")" == "$expected" ]]; then
        pass "$what holds exactly the expected files"
    else
        fail "$what: files differ from the expected ones:"
        diff <(echo "$expected") <(sort <<<"$listing") >&2 || true
    fi
}

echo "=== package: contents (dpkg-deb -c)"
listing=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }')
same_files "the package" "$listing" "${in_package[@]}"

# The targets of the links and pictures of an installed document, one a line: Markdown's
# "](target" and, in a page, href="target" and src="target".
doc_targets() {
    case $1 in
    *.md) grep -o '\]([^) ]*' "$1" | cut -c3- ;;
    *.html) grep -oE '(href|src)="[^"]*"' "$1" | cut -d'"' -f2 ;;
    esac
}

# Every link of the installed documentation that is not a web address or an anchor names a
# file installed beside it, and every installed picture is shown by one of them. The tour's
# page shows every picture its Markdown shows.
check_doc_links() {
    local what=$1 doc=$2/share/doc/korvath
    local md target shown="" broken=0
    for md in "$doc"/*.md "$doc"/*.html; do
        [[ -f "$md" ]] || continue
        while IFS= read -r target; do
            target=${target%%#*}
            [[ -z "$target" || "$target" =~ ^[a-zA-Z][a-zA-Z0-9+.-]*: ]] && continue
            shown+="$target"$'\n'
            if [[ ! -f "$doc/$target" ]]; then
                fail "$what: ${md##*/} links $target, which is not installed"
                broken=1
            fi
        done < <(doc_targets "$md")
    done
    ((broken == 0)) && pass "$what: every link of the installed README, tour and teaching notes resolves"
    if [[ "$(doc_targets "$doc/tour.md" | grep '^images/' | sort -u)" == \
        "$(doc_targets "$doc/tour.html" | grep '^images/' | sort -u)" ]] &&
        grep -q '<h1>' "$doc/tour.html"; then
        pass "$what: tour.html is a page showing every picture of tour.md"
    else
        fail "$what: tour.html does not show the pictures of tour.md as a page"
    fi
    local picture
    for picture in "$doc"/images/*; do
        [[ -e "$picture" ]] || continue
        grep -qxF "images/${picture##*/}" <<<"$shown" ||
            fail "$what: ${picture#"$2"/} is installed but shown by no document"
    done
}

echo "=== package: control fields (dpkg-deb -f)"
dpkg-deb -f "$deb"
field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == korvath ]] && pass "Package korvath" || fail "Package is '$(field Package)'"
[[ "$(field Version)" == "$version" ]] && pass "Version $version" || fail "Version is '$(field Version)'"
[[ "$(field Architecture)" == "$arch" ]] && pass "Architecture $arch" || fail "Architecture is '$(field Architecture)'"
[[ "$(field Section)" == graphics ]] && pass "Section graphics" || fail "Section is '$(field Section)'"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] && pass "Maintainer" ||
    fail "Maintainer is '$(field Maintainer)'"
# The project has no web address yet, so neither the package nor its copyright file names one.
[[ -z "$(field Homepage)" ]] && pass "no Homepage field" || fail "Homepage names '$(field Homepage)'"
[[ -n "$(field Description)" ]] && pass "Description" || fail "no Description"

# Dependencies, as dpkg-shlibdeps found them: freeglut, GLU and GL (and GLEW, were the program
# to use it), libpng for the gallery's images, libX11 for the display check and the window's
# class and icon, besides the C and C++ run-time libraries; nothing else, no -dev packages.
depends=$(field Depends)
names=$(tr ',|' '\n\n' <<<"$depends" | sed -E 's/\(.*\)//; s/[[:space:]]//g' | sed '/^$/d')
allowed='^(libc6|libgcc-s1|libstdc\+\+6|libglut[0-9.]+|libglu1-mesa|libglu1|libglx0|libopengl0|libgl1|libglew[0-9.]+|libpng16-16|libx11-6)$'
unexpected=$(grep -Ev "$allowed" <<<"$names" || true)
[[ -z "$unexpected" ]] && pass "no unexpected dependency" || fail "unexpected dependencies: $unexpected"
for needed in 'libglut' 'libglu1' 'libopengl0|libgl1|libglx0'; do
    grep -Eq "^($needed)" <<<"$names" && pass "depends on $needed" || fail "no dependency on $needed in: $depends"
done

echo "=== package: lintian"
# lintian warns on stderr when it runs as root; that is about the machine, not the package.
if lintian --fail-on error "$deb"; then
    pass "lintian reports no errors"
else
    fail "lintian reports errors"
fi

echo "=== package: unpacked files"
unpacked="$work/unpacked"
dpkg-deb -x "$deb" "$unpacked"
prefix="$unpacked/usr"

check_doc_links "the package" "$prefix"
if grep -n '^Source:' "$prefix/share/doc/korvath/copyright"; then
    fail "the copyright file names a source address"
else
    pass "the copyright file names no source address"
fi

out=$("$prefix/bin/korvath" --version) && [[ "$out" == "korvath $version" ]] && pass "korvath --version" ||
    fail "korvath --version printed '$out'"
desktop-file-validate "$prefix/share/applications/korvath.desktop" && pass "desktop-file-validate" ||
    fail "desktop-file-validate"

page=$(MANWIDTH=80 man -l "$prefix/share/man/man1/korvath.1.gz" 2>"$work/man.err" || true)
for section in NAME SYNOPSIS DESCRIPTION OPTIONS CONTROLS FILES 'EXIT STATUS'; do
    grep -q "^$section\$" <<<"$page" && pass "man page section $section" || fail "man page has no $section"
done
[[ ! -s "$work/man.err" ]] && pass "man renders without complaint" || fail "man: $(cat "$work/man.err")"
grep -qF /usr/share/doc/korvath/tour.md <<<"$page" && pass "man page names the installed tour" ||
    fail "man page does not name /usr/share/doc/korvath/tour.md"
out=$("$prefix/bin/korvath" --help) && grep -qF share/doc/korvath/tour.md <<<"$out" &&
    pass "korvath --help names the installed tour" || fail "korvath --help does not name the installed tour"

# PNG signature, then the IHDR chunk with width and height 256.
header=$(od -An -v -tx1 -N24 "$prefix/share/icons/hicolor/256x256/apps/korvath.png" | tr -d ' \n')
[[ "$header" == 89504e470d0a1a0a0000000d494844520000010000000100 ]] && pass "icon is a 256x256 PNG" ||
    fail "icon header $header"

echo "=== package: cmake --install into a prefix"
cmake --install build/package --prefix "$work/prefix"
listing=$(cd "$work/prefix" && find . -type f | sed 's|^\./||')
same_files "the installed prefix" "$listing" "${in_prefix[@]}"
check_doc_links "the installed prefix" "$work/prefix"

echo "=== package: the unpacked package run from other folders (end-to-end)"
cmake --preset ci >/dev/null
cmake --build --preset ci --target e2e_install
if ! display_usable; then
    unset DISPLAY
    start_xvfb
fi
# A filter that matched nothing would pass too, so the count of passed tests is checked.
# Run where ctest runs it, so that screenshots of a failure land beside the build's own.
if (cd build/ci/tests && KORVATH_REQUIRE_DISPLAY=1 KORVATH_TEST_PREFIX="$prefix" ./e2e_install \
    --gtest_filter='Installed.*') | tee "$work/e2e.log" &&
    grep -Eq '^\[  PASSED  \] [1-9][0-9]* test' "$work/e2e.log"; then
    pass "end-to-end tests of the unpacked package"
else
    fail "end-to-end tests of the unpacked package"
fi

if ((failures == 0)); then
    echo "=== package: all checks passed"
else
    echo "=== package: $failures check(s) FAILED" >&2
fi
((failures == 0))
