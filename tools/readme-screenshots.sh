#!/usr/bin/env bash
# Regenerates the README's screenshots in docs/: starts the viewer on a private Xvfb,
# drives it through its popup menu with xdotool as a user would, and captures the window.
# Then copies the contact sheet that the viewer's gallery command (--gallery) composes.
# Usage: tools/readme-screenshots.sh [path to korvath]   (default build/release/korvath)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
source scripts/xvfb.sh
bin=${1:-build/release/korvath}
out=docs
mkdir -p "$out"

trap 'stop_process "${pid:-}"; stop_xvfb' EXIT
unset DISPLAY
start_xvfb

"$bin" >/dev/null 2>&1 &
pid=$!
wid=""
for ((i = 0; i < 200; i++)); do
    wid=$(xdotool search --name '^Korvath \(Dunmere\)$' 2>/dev/null | head -n1 || true)
    [[ -n "$wid" ]] && break
    sleep 0.1
done
[[ -n "$wid" ]] || { echo "no viewer window" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$wid")"
wx=$X
wy=$Y

# Menu geometry: entry height (H - 4) / n, entry i centred at (X + 10, Y + 2 + eh*i + eh/2).
menu_windows() { xdotool search --onlyvisible --name '^freeglut menu$' 2>/dev/null || true; }

wait_new_menu() {  # $1: ids already open; prints the new id
    local known=$1 id
    for ((i = 0; i < 200; i++)); do
        for id in $(menu_windows); do
            [[ " $known " == *" $id "* ]] || { echo "$id"; return 0; }
        done
        sleep 0.05
    done
    return 1
}

entry_centre() {  # $1 menu id, $2 entry count, $3 index -> "x y"
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    local eh=$(((HEIGHT - 4) / $2))
    echo "$((X + 10)) $((Y + 2 + eh * $3 + eh / 2))"
}

# pick MAIN_INDEX [SUB_COUNT SUB_INDEX]: main menu has 11 entries.
pick() {
    xdotool mousemove $((wx + 40)) $((wy + 40)) click 3
    local main sub
    main=$(wait_new_menu "")
    read -r x y < <(entry_centre "$main" 11 "$1")
    xdotool mousemove "$x" "$y"
    if [[ $# -eq 3 ]]; then
        sub=$(wait_new_menu "$main")
        read -r x y < <(entry_centre "$sub" "$2" "$3")
        xdotool mousemove "$x" "$y"
    fi
    xdotool click 1
    for ((i = 0; i < 200; i++)); do
        [[ -z "$(menu_windows)" ]] && break
        sleep 0.05
    done
    # Park the pointer away and let a frame or two be drawn.
    xdotool mousemove $((wx + 790)) $((wy + 790))
    sleep 0.5
}

shot() { import -silent -window "$wid" "$out/$1.png"; echo "wrote $out/$1.png"; }

sleep 1
shot first-frame
pick 6 9 0                       # Lighting > Turn on light
pick 7 6 1                       # Shading > My constant shading
pick 5 3 1                       # Culling > My back-face
shot constant-shading
pick 5 3 2                       # Culling > OpenGL back-face & depth buffer
pick 7 6 4                       # Shading > Texture
shot texture
pick 8 4 2                       # Animation > Simple solar system
sleep 2
shot solar-system
pick 8 4 3                       # Animation > Stop animation
pick 0                           # Reset
pick 9 3 0                       # Curve & Surface > Get control points
for p in "520 620" "620 520" "470 420" "600 300" "520 180"; do
    read -r px py <<<"$p"
    xdotool mousemove $((wx + px)) $((wy + py)) click 1
done
pick 9 3 1                       # Curve & Surface > Bezier curve
shot bezier-curve
pick 9 3 2                       # Curve & Surface > Bezier curve rotation surface
pick 7 6 5                       # Shading > GLSL Phong shading (fixed-function lighting)
shot surface
pick 10                          # Quit
wait "$pid" || true
pid=""

# The contact sheet of the whole gallery, as the viewer's own gallery command composes it.
gallery=$(mktemp -d "${TMPDIR:-/tmp}/korvath-gallery.XXXXXX")
"$bin" --gallery "$gallery" >/dev/null
cp "$gallery/contact-sheet.png" "$out/gallery-contact-sheet.png"
rm -rf "$gallery"
