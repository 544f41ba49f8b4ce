#!/usr/bin/env python3
"""Writes the fuzz target's starting corpus into fuzz/corpus/: the six texture
images cut down to a few pixels, and crafted headers for the reader's edge
cases. Run from the repository root; the files are committed, so this is needed
only to change them."""
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "fuzz", "corpus")


def row_length(width):
    return (3 * width + 3) // 4 * 4


def header(width, height, bits=24, signed=False, offset=54, info_size=40, compression=0):
    """The 54 bytes up to the end of the 40-byte information header; a larger information
    header's further fields are left to the caller, up to the data offset."""
    fmt = "<ii" if signed else "<II"
    image = row_length(width) * height if 0 <= width < 1 << 20 and 0 <= height < 1 << 20 else 0
    size = image + offset if image else 0
    return (b"BM" + struct.pack("<IHHII", size & 0xFFFFFFFF, 0, 0, offset, info_size)
            + struct.pack(fmt, width, height)
            + struct.pack("<HHIIIIII", 1, bits, compression, image & 0xFFFFFFFF, 0, 0, 0, 0))


def crop(path, width, height):
    """The bottom-left width x height pixels of a 24-bit BMP, as a new file."""
    with open(path, "rb") as f:
        data = f.read()
    full_width = struct.unpack_from("<I", data, 18)[0]
    rows = b""
    for row in range(height):
        start = 54 + row * row_length(full_width)
        pixels = data[start:start + 3 * width]
        rows += pixels + bytes(row_length(width) - 3 * width)
    return header(width, height) + rows


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def main():
    os.makedirs(OUT, exist_ok=True)
    # Widths 8, 5, 3, 2, 1 and 7 give every row padding from 0 to 3 bytes.
    sizes = {"mandrill": (8, 8), "sun": (5, 3), "earth": (3, 4), "moon": (2, 2), "draw": (1, 6), "icecream": (7, 2)}
    for name, (w, h) in sizes.items():
        write("%s-%dx%d.bmp" % (name, w, h), crop(os.path.join(ROOT, "texture", name + ".bmp"), w, h))

    write("header-1x1.bmp", header(1, 1) + b"\x10\x20\x30\x00")
    write("header-0x0.bmp", header(0, 0))
    write("header-negative-width.bmp", header(-2, 2, signed=True) + bytes(16))
    write("header-negative-height.bmp", header(2, -2, signed=True) + bytes(16))
    write("header-int-min-height.bmp", header(1, -(1 << 31), signed=True) + bytes(4))
    write("header-100000x100000.bmp", header(100000, 100000) + bytes(12))
    write("header-16384x1025.bmp", header(16384, 1025) + bytes(12))
    write("header-1-bit.bmp", header(8, 2, bits=1) + bytes(8))
    write("header-32-bit.bmp", header(2, 2, bits=32) + bytes(16))

    # Pixel data after a larger information header (version 4: 108 bytes, version 5: 124), as
    # common tools write it, or after room left for a palette; and offsets that cannot be right.
    earth = crop(os.path.join(ROOT, "texture", "earth.bmp"), 3, 4)[54:]
    write("offset-122-v4-header.bmp", header(3, 4, offset=122, info_size=108) + bytes(68) + earth)
    write("offset-138-v5-header.bmp", header(3, 4, offset=138, info_size=124) + bytes(84) + earth)
    write("offset-1078.bmp", header(3, 4, offset=1078) + b"\xab" * 1024 + earth)
    write("offset-past-end.bmp", header(3, 4, offset=4096) + earth)
    write("offset-inside-header.bmp", header(3, 4, offset=14) + earth)
    write("compressed-rle.bmp", header(3, 4, compression=1) + earth)

    whole = crop(os.path.join(ROOT, "texture", "mandrill.bmp"), 8, 8)
    for cut in (0, 1, 10, 30, 54, 100):
        write("cut-at-%d.bmp" % cut, whole[:cut])


if __name__ == "__main__":
    main()
