#!/usr/bin/env python3
"""Writes the state text's starting corpus into fuzz/corpus-state/: the gallery's 80 texts, as
`korvath --list-states` prints them, every kind of step, and texts broken in each way the parser
refuses. Run from the repository root with a built viewer:
    python3 fuzz/make_state_corpus.py build/ci/korvath
The files are committed, so this is needed only to change them."""
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "fuzz", "corpus-state")

STEPS = [
    "drag 400,400 300,420",
    "drag 0,0 16383,16383",
    "steps 0",
    "steps 100000",
    "click 16383,0",
    "VCS Transformations > Clipping Near; drag 400,400 390,400",
    "  Reset ;Shading > Texture ;  click 1,2  ",
    "Reset; Animation > Single object; steps 30; Animation > Multiple objects; steps 60",
]

BROKEN = {
    "empty": "",
    "spaces": "   ",
    "trailing-separator": "Reset;",
    "empty-step": "Reset;;Reset",
    "no-entry": "Reset; Shading > Flat",
    "no-submenu": "Reset; Shade > Texture",
    "submenu-alone": "Shading",
    "quit": "Reset; Quit",
    "lower-case": "reset",
    "separator-without-spaces": "Shading>Texture",
    "click-no-y": "click 1,",
    "click-sign": "click +1,-2",
    "click-leading-zero": "click 01,2",
    "click-past-limit": "click 16384,0",
    "click-huge": "click 99999999999999999999999999,0",
    "click-trailing": "click 1,2 3",
    "drag-half": "drag 1,2",
    "drag-two-spaces": "drag 1,2  3,4",
    "steps-past-limit": "steps 100001",
    "steps-in-all-past-limit": "steps 60000; steps 40001",
    "control-character": "Reset\tShading > Texture",
    "newline": "Reset;\nShading > Texture",
    "non-ascii": "Reset; Sh\u00e4ding > Texture",
    "too-many-steps": ";".join(["Reset"] * 257),
    "drags-past-limit": ";".join(["drag 0,0 16383,0"] * 5),
    "too-long": " " * 4097,
}


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_state_corpus.py KORVATH")
    listing = subprocess.run([sys.argv[1], "--list-states"], check=True, capture_output=True, text=True).stdout
    shutil.rmtree(OUT, ignore_errors=True)
    os.makedirs(OUT)
    files = {}
    for line in listing.splitlines():
        name, text = line.split("\t", 1)
        files["gallery-" + name[:-len(".png")]] = text
    for i, text in enumerate(STEPS, 1):
        files["steps-%d" % i] = text
    for name, text in BROKEN.items():
        files["broken-" + name] = text
    for name, text in files.items():
        with open(os.path.join(OUT, name + ".txt"), "wb") as f:
            f.write(text.encode("utf-8"))
    print("%d files in %s" % (len(files), OUT))


if __name__ == "__main__":
    main()
