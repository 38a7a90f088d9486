#!/usr/bin/env python3
"""Checks the checked-in icons: make_icon.py writes the same bytes again, and the SVG drawn by
librsvg looks like the PNG that make_icon.py rasterised from the same shapes.

Usage: check_icon.py ICON_DIR [WINDOW_ICON.cpp]   (needs rsvg-convert from librsvg2-bin)

The rasteriser here and librsvg differ only in how they smooth edges, so the two 256 x 256
pictures must agree to within a small mean difference per channel; a shape or colour that the
SVG writer gets wrong moves whole areas and shows as a large one.
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
MAX_MEAN_DIFFERENCE = 4.0   # out of 255; librsvg against ours measured 0.81


def read_png_rgba(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        n, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if tag == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and ctype == 6, (path, depth, ctype)
        elif tag == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, prev = [], bytearray(stride)
    for y in range(len(raw) // (stride + 1)):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, rows


def main(argv):
    if len(argv) not in (2, 3):
        sys.exit(__doc__)
    icon_dir = argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        made = os.path.join(tmp, "made")
        cmd = [sys.executable, os.path.join(HERE, "make_icon.py"), made]
        if len(argv) == 3:
            cmd += ["--cpp", os.path.join(tmp, "window_icon.cpp")]
        subprocess.run(cmd, check=True)
        pairs = [(os.path.join(icon_dir, n), os.path.join(made, n)) for n in sorted(os.listdir(made))]
        if len(argv) == 3:
            pairs.append((argv[2], os.path.join(tmp, "window_icon.cpp")))
        for mine, theirs in pairs:
            name = os.path.basename(mine)
            if not os.path.exists(mine) or open(mine, "rb").read() != open(theirs, "rb").read():
                failures.append("%s differs from what make_icon.py writes now" % name)
        drawn = os.path.join(tmp, "rsvg.png")
        subprocess.run(["rsvg-convert", "-w", "256", "-h", "256", "-o", drawn,
                        os.path.join(icon_dir, "nixorapp.svg")], check=True)
        _, ours = read_png_rgba(os.path.join(icon_dir, "nixorapp-256.png"))
        _, theirs = read_png_rgba(drawn)
        total = sum(abs(p - q) for a, b in zip(ours, theirs) for p, q in zip(a, b))
        mean = total / (256 * 256 * 4)
        print("icons: SVG drawn by librsvg vs nixorapp-256.png: mean difference %.2f of 255" % mean)
        if mean > MAX_MEAN_DIFFERENCE:
            failures.append("the SVG and the 256 px PNG disagree (mean difference %.2f)" % mean)
    for f in failures:
        print("icons: " + f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
