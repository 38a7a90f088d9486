#!/usr/bin/python3
"""Makes the PCX test files of the loader tests from other tools, with their reference decodings.

Usage: make_fixtures.py OUTDIR

For every case NAME it writes OUTDIR/NAME.pcx and a line "NAME accept" or "NAME refuse" to
OUTDIR/cases.txt. For an accepted case it also writes OUTDIR/NAME.ref.pgm: the colour number
of every pixel as netpbm's pcxtoppm decodes the file, mapped back from RGB through the
palette the file was made with (a P5 PGM, maxval 15).

The 16-colour files come from netpbm's ppmtopcx (given the EGA palette, so that colour number
n is palette entry n), the monochrome one from Pillow, the 8-bit and 24-bit ones from ppmtopcx
and ImageMagick. A few files that no tool writes (odd padded lines, runs across plane and scan
lines, garbage bits past the width) come from the small writer below; they too are decoded by
pcxtoppm for the reference, so a mistake of that writer cannot hide one of the loader.
Needs: ppmtopcx, pcxtoppm, convert, and Pillow. Exits 77 when one of them is missing.
"""
import os
import shutil
import subprocess
import sys

EGA = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170),
       (170, 85, 0), (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85),
       (85, 255, 255), (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255)]
# A palette unlike the EGA one (every colour distinct): the loader must ignore it.
ODD_PALETTE = [((i * 37) % 256, (i * 91 + 20) % 256, (255 - i * 13) % 256) for i in range(16)]

OUT = None
CASES = []


def need_tools():
    missing = [t for t in ("ppmtopcx", "pcxtoppm", "convert") if shutil.which(t) is None]
    try:
        import PIL  # noqa: F401
    except ImportError:
        missing.append("Pillow (python3-pil)")
    if missing:
        print("make_fixtures: missing " + ", ".join(missing), file=sys.stderr)
        sys.exit(77)


def path(name, ext):
    return os.path.join(OUT, name + ext)


def write_ppm(file, w, h, colours):
    with open(file, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h))
        f.write(b"".join(bytes(c) for c in colours))


def read_ppm(data):
    # pcxtoppm writes "P6\nW H\n255\n" (the raw format); fields may be split by any blank.
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    assert fields[0] == b"P6" and fields[3] == b"255", fields
    w, h = int(fields[1]), int(fields[2])
    raw = data[pos + 1:pos + 1 + 3 * w * h]
    return w, h, [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]


def reference(name, palette, expected=None):
    """Decodes NAME.pcx with pcxtoppm and writes the colour numbers to NAME.ref.pgm. When the
    colour numbers the file was made from are given, the reference must show exactly them."""
    ppm = subprocess.run(["pcxtoppm", path(name, ".pcx")], check=True, capture_output=True).stdout
    w, h, pixels = read_ppm(ppm)
    lookup = {}
    for i, c in enumerate(palette):
        lookup.setdefault(c, i)
    indices = bytes(lookup[c] for c in pixels)
    if expected is not None and indices != bytes(expected):
        sys.exit("make_fixtures: pcxtoppm does not decode %s to the picture it was made from" % name)
    with open(path(name, ".ref.pgm"), "wb") as f:
        f.write(b"P5\n%d %d\n15\n" % (w, h))
        f.write(indices)
    CASES.append((name, "accept"))


def pattern(x, y, w, h, colours):
    """Solid runs, gradients with ordered dithering and noise: long runs that cross the ends
    of plane lines and scan lines, and bytes of every kind (also those >= 0xC0)."""
    bayer = ((0, 8, 2, 10), (12, 4, 14, 6), (3, 11, 1, 9), (15, 7, 13, 5))
    band = (y * 4) // max(h, 1)
    if band == 0:
        v = (x * 2 * colours) // max(w, 1)
        v = v // 2 + (1 if (v % 2) * 16 > bayer[y % 4][x % 4] else 0)
    elif band == 1:
        v = colours - 1 if (x // 16 + y // 8) % 2 else 0
    elif band == 2:
        v = (x * 7 + y * 13 + (x * y) // 5) % colours
    else:
        v = (y // 3) % colours
    return min(v, colours - 1)


def from_ppmtopcx(name, w, h, planes, extra=(), palette=EGA, fn=pattern):
    colours = 1 << planes
    values = [fn(x, y, w, h, colours) for y in range(h) for x in range(w)]
    write_ppm(path(name, ".src.ppm"), w, h, [palette[v] for v in values])
    write_ppm(path("palette-" + name, ".ppm"), len(palette), 1, palette)
    with open(path(name, ".pcx"), "wb") as f:
        subprocess.run(["ppmtopcx", "-palette=" + path("palette-" + name, ".ppm"),
                        "-planes=%d" % planes, *extra, path(name, ".src.ppm")],
                       check=True, stdout=f, stderr=subprocess.DEVNULL)
    reference(name, palette, values)


def rle(data):
    out = bytearray()
    i = 0
    while i < len(data):
        n = 1
        while i + n < len(data) and n < 63 and data[i + n] == data[i]:
            n += 1
        if n > 1 or data[i] >= 0xC0:
            out += bytes((0xC0 | n, data[i]))
        else:
            out.append(data[i])
        i += n
    return bytes(out)


def own_pcx(name, w, h, planes, line_bytes, fn=pattern, cross=True, pad=0xAB, tail_bits=True,
            x_min=0, y_min=0):
    """A PCX written here. cross: one run-length stream over the whole picture, so that runs
    cross plane and scan lines; else each plane line encoded alone. pad: the value of the
    bytes past ceil(w / 8) in each plane line (None: repeat the line's last byte, which makes
    runs go through the padding). tail_bits: set the bits past the width in the last byte."""
    stored = (w + 7) // 8
    header = bytearray(128)
    header[0:4] = bytes((10, 5, 1, 1))
    for off, v in ((4, x_min), (6, y_min), (8, x_min + w - 1), (10, y_min + h - 1), (12, 75), (14, 75)):
        header[off:off + 2] = v.to_bytes(2, "little")
    for i, c in enumerate(EGA):
        header[16 + 3 * i:19 + 3 * i] = bytes(c)
    header[65] = planes
    header[66:68] = line_bytes.to_bytes(2, "little")
    header[68:70] = (1).to_bytes(2, "little")
    lines = []
    colours = 1 << planes
    values = []
    for y in range(h):
        vals = [fn(x, y, w, h, colours) for x in range(w)]
        values += vals
        for p in range(planes):
            line = bytearray(stored)
            for x, v in enumerate(vals):
                if v >> p & 1:
                    line[x // 8] |= 0x80 >> (x % 8)
            if tail_bits and w % 8:
                line[-1] |= 0xFF >> (w % 8)
            fill = line[-1] if pad is None else pad
            lines.append(bytes(line) + bytes([fill]) * (line_bytes - stored))
    body = rle(b"".join(lines)) if cross else b"".join(rle(l) for l in lines)
    with open(path(name, ".pcx"), "wb") as f:
        f.write(header + body)
    reference(name, EGA, values)


def refused(name, data):
    with open(path(name, ".pcx"), "wb") as f:
        f.write(data)
    CASES.append((name, "refuse"))


def main():
    global OUT
    need_tools()
    OUT = sys.argv[1]
    os.makedirs(OUT, exist_ok=True)

    # The picture the menu is designed for, and the sizes that stress the line ends.
    from_ppmtopcx("design_640x350_p4", 640, 350, 4)
    from_ppmtopcx("odd_13x7_p4", 13, 7, 4)
    from_ppmtopcx("odd_641x3_p4", 641, 3, 4)   # 81 bytes a line, padded to 82
    from_ppmtopcx("odd_7x1_p4", 7, 1, 4)
    for planes in (1, 2, 3):
        from_ppmtopcx("planes%d_37x11" % planes, 37, 11, planes)
    from_ppmtopcx("window_at_100_50", 64, 40, 4, ("-xpos=100", "-ypos=50"))
    from_ppmtopcx("odd_palette_40x20", 40, 20, 4, palette=ODD_PALETTE)
    from_ppmtopcx("small_200x100_p4", 200, 100, 4)
    from_ppmtopcx("tall_640x480_p4", 640, 480, 4)

    # Pillow's 1-bit monochrome file: one plane; pcxtoppm shows it black and white.
    from PIL import Image
    im = Image.new("1", (53, 17))
    mono = [1 if pattern(x, y, 53, 17, 2) else 0 for y in range(17) for x in range(53)]
    im.putdata(mono)
    im.save(path("pillow_mono_53x17", ".pcx"))
    reference("pillow_mono_53x17", [(0, 0, 0), (255, 255, 255)], mono)

    # Files no tool here writes.
    own_pcx("cross_runs_24x9_p4", 24, 9, 4, 3)                    # 3 bytes a line, odd, unpadded
    own_pcx("pad_odd_20x6_p4", 20, 6, 4, 5)                       # 3 needed, 5 a line
    own_pcx("pad_even_20x6_p3", 20, 6, 3, 6, cross=False)         # 3 needed, 6 a line
    own_pcx("pad_runs_21x8_p2", 21, 8, 2, 7, pad=None)            # runs through the padding
    own_pcx("window_odd_30x5_p4", 30, 5, 4, 4, x_min=7, y_min=300)

    # Refused: 8-bit and 24-bit pictures, packed pixels.
    tool_src = path("design_640x350_p4", ".src.ppm")
    for name, cmd in (("ppmtopcx_8bit", ["ppmtopcx", "-8bit", tool_src]),
                      ("ppmtopcx_24bit", ["ppmtopcx", "-24bit", tool_src]),
                      ("ppmtopcx_packed", ["ppmtopcx", "-packed", tool_src])):
        refused(name, subprocess.run(cmd, check=True, capture_output=True).stdout)
    # ImageMagick: a picture of many colours (24-bit) and one of 256 colours (8-bit).
    grad = path("gradient", ".ppm")
    write_ppm(grad, 64, 32, [(x * 4, y * 8, (x + y) * 2) for y in range(32) for x in range(64)])
    subprocess.run(["convert", grad, "-type", "TrueColor", path("magick_24bit", ".pcx")], check=True)
    CASES.append(("magick_24bit", "refuse"))
    subprocess.run(["convert", grad, "-colors", "200", "-type", "Palette", path("magick_8bit", ".pcx")],
                   check=True)
    CASES.append(("magick_8bit", "refuse"))

    with open(os.path.join(OUT, "cases.txt"), "w") as f:
        for name, kind in CASES:
            f.write("%s %s\n" % (name, kind))


if __name__ == "__main__":
    main()
