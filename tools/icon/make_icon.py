#!/usr/bin/env python3
"""Draws the nixorapp emblem: the chrome N of the title picture before its striped sun.

Usage: make_icon.py OUTDIR [--cpp FILE.cpp]

Writes into OUTDIR
  nixorapp.svg              the scalable icon
  nixorapp-N.png            N = 16, 32, 48, 64, 128, 256 (the hicolor theme's sizes)
  nixorapp.ico              16, 24, 32 and 48 as 32-bit bitmaps and 256 as PNG, for Windows
  nixorapp-192.png, nixorapp-512.png and nixorapp-maskable-192.png
                            the browser page's icons (its web app manifest, web/)
and with --cpp a C++ source holding the 48 x 48 RGBA pixels for the window icon.

The letter is the title's own N (tools/title/make_title.py: the same strokes, slant and chrome
and gold faces in the default EGA colours), with the sun, the dusk sky and the floor line
behind it, on a rounded square: a whole shrunken title picture is unreadable at 16 x 16, one
letter with its colours stays recognisable. Every layer is a vector shape (convex polygons,
circles, a rounded rectangle) painted with a vertical gradient, so the SVG and the PNGs are
drawn from one description. The PNGs are rasterised here by supersampling, with the standard
library only, so every run writes the same bytes; at 16 and 32 pixels the stars, the floor's
grid and the glint are left out and the outline is kept one pixel wide, because finer detail
turns to noise there.
"""
import importlib.util
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location(
    "make_title", os.path.join(HERE, "..", "title", "make_title.py"))
title = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(title)

EGA = title.EGA
(BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LGREY,
 DGREY, LBLUE, LGREEN, LCYAN, LRED, LMAGENTA, YELLOW, WHITE) = range(16)

UNIT = 256.0          # the emblem is designed on a 256 x 256 grid
PNG_SIZES = (16, 32, 48, 64, 128, 256)
ICO_SIZES = (16, 24, 32, 48, 256)
# The sizes a web app manifest needs (the launcher's and the splash screen's); the browser
# page counts every byte of them, so there are no more.
WEB_SIZES = (192, 512)
MASKABLE_SIZE = 192
WINDOW_ICON_SIZE = 48


# --- Shapes ---------------------------------------------------------------------------------
# A shape is a list of pieces, its union. A piece is ("poly", [(x, y), ...]) for a convex
# polygon, ("circle", cx, cy, r) or ("rrect", x1, y1, x2, y2, r).

def convex_hull(points):
    pts = sorted(set((round(x, 6), round(y, 6)) for x, y in points))
    if len(pts) <= 2:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


DISC = [(math.cos(2 * math.pi * k / 24), math.sin(2 * math.pi * k / 24)) for k in range(24)]


def grow(shape, d):
    """The shape widened by d on every side (the sum with a 24-gon of radius d)."""
    out = []
    for piece in shape:
        kind = piece[0]
        if kind == "poly":
            out.append(("poly", convex_hull([(x + d * c, y + d * s)
                                             for x, y in piece[1] for c, s in DISC])))
        elif kind == "circle":
            out.append(("circle", piece[1], piece[2], piece[3] + d))
        else:
            raise ValueError(kind)
    return out


def sweep(shape, dx, dy):
    """The shape together with everything it passes over when moved by (dx, dy)."""
    return [("poly", convex_hull(p[1] + [(x + dx, y + dy) for x, y in p[1]])) for p in shape]


def moved(shape, dx, dy):
    out = []
    for p in shape:
        if p[0] == "poly":
            out.append(("poly", [(x + dx, y + dy) for x, y in p[1]]))
        elif p[0] == "circle":
            out.append(("circle", p[1] + dx, p[2] + dy, p[3]))
        else:
            out.append(("rrect", p[1] + dx, p[2] + dy, p[3] + dx, p[4] + dy, p[5]))
    return out


def box(x1, y1, x2, y2):
    return [("poly", [(x1, y1), (x2, y1), (x2, y2), (x1, y2)])]


def star(cx, cy, r_long, r_short, points=4, turn=0.0):
    pts = []
    for k in range(points * 2):
        a = turn + math.pi * k / points - math.pi / 2
        r = r_long if k % 2 == 0 else r_short
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    # a star is not convex: one triangle fan piece per point keeps every piece convex
    pieces = []
    for k in range(points):
        tip = pts[2 * k]
        left = pts[2 * k - 1]
        right = pts[(2 * k + 1) % len(pts)]
        pieces.append(("poly", [left, tip, right, (cx, cy)]))
    return pieces


# --- Paints ---------------------------------------------------------------------------------
# ("grad", y1, y2, [(t, colour), ...]): a vertical gradient from y1 to y2, t in 0..1 with
# repeated t for a hard edge; colours are EGA colour numbers.

def solid(c):
    return ("grad", 0.0, UNIT, [(0.0, c), (1.0, c)])


def paint_at(paint, y):
    _, y1, y2, stops = paint
    t = (y - y1) / (y2 - y1)
    if t <= stops[0][0]:
        return EGA[stops[0][1]]
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            if t1 == t0:
                return EGA[c1]
            f = (t - t0) / (t1 - t0)
            a, b = EGA[c0], EGA[c1]
            return tuple(a[i] + (b[i] - a[i]) * f for i in range(3))
    return EGA[stops[-1][1]]


# --- The emblem -----------------------------------------------------------------------------
HORIZON = 190.0


def tile_margin(size):
    # The hicolor sizes from 32 up keep a margin of about a 32nd of the icon, as the desktop's
    # own icons do; at 16 pixels half a pixel of margin would only blur the edge, so the tile
    # fills the square there.
    return 0.0 if size < 32 else 8.0


def letter_n(scale, ox, oy):
    width, pieces = title.LETTERS["N"]
    out = []
    for kind, pts in pieces:
        assert kind == "poly"
        out.append(("poly", [(ox + (x + title.SLANT * (title.LH - y)) * scale, oy + y * scale)
                             for x, y in pts]))
    return out, (width + title.SLANT * title.LH) * scale, title.LH * scale


def emblem(size):
    """The layers, bottom first: (shape, paint, clips), each clip a shape to intersect with."""
    detailed = size > 32
    px = UNIT / size                          # one output pixel in design units
    edge = tile_margin(size)
    tile = [("rrect", edge, edge, UNIT - edge, UNIT - edge, 40.0)]
    layers = []
    sky = ("grad", edge, HORIZON, [(0.0, BLACK), (0.22, BLUE), (0.55, MAGENTA),
                                   (0.8, LMAGENTA), (1.0, LRED)])
    layers.append((tile, sky, []))
    if detailed:
        for x, y, r in ((34, 34, 5), (62, 22, 3), (206, 24, 4), (230, 58, 3), (24, 74, 3),
                        (170, 18, 2.5), (104, 30, 2.5), (238, 104, 2.5)):
            layers.append((star(x, y, r * 1.6, r * 0.45), solid(WHITE), [tile]))

    # The sun, cut by stripes that widen towards the horizon as in the title picture.
    sun = [("circle", 128.0, 146.0, 100.0)]
    bands = box(0, 0, UNIT, 124.0)
    y, cut = 124.0, 3.0
    while y < HORIZON:
        bands += box(0, y + cut, UNIT, min(y + 12.0, HORIZON))
        y += 12.0
        cut += 1.5
    sun_paint = ("grad", 70.0, HORIZON, [(0.0, WHITE), (0.3, YELLOW), (0.7, LRED), (1.0, RED)])
    layers.append((sun, sun_paint, [bands, tile]))

    floor = box(0, HORIZON, UNIT, UNIT)
    layers.append((floor, solid(BLACK), [tile]))
    line = max(3.0, px)
    if detailed:
        vx, vy = 128.0, HORIZON - 30.0
        grid = []
        for k in range(-6, 7):
            bx = vx + k * 44.0
            t0 = (HORIZON - vy) / (UNIT - vy)
            x0 = vx + (bx - vx) * t0
            grid.append(("poly", convex_hull([(x0 - 1, HORIZON), (x0 + 1, HORIZON),
                                              (bx - 1.5, UNIT), (bx + 1.5, UNIT)])))
        for i, gy in enumerate((198.0, 208.0, 222.0, 242.0)):
            grid += box(0, gy, UNIT, gy + 1.5 + i * 0.5)
        layers.append((grid, solid(MAGENTA), [floor, tile]))
    layers.append((box(0, HORIZON - line / 2, UNIT, HORIZON + line / 2), solid(LMAGENTA), [tile]))

    # The letter: a black outline around it and its extruded side, the side in blue, the face
    # in the title's chrome above the middle and gold below it, bright on the upper-left rim
    # and dark on the lower-right one.
    n, w, h = letter_n(1.25, 0.0, 0.0)
    ox, oy = (UNIT - w) / 2 - 4.0, 44.0
    n = moved(n, ox, oy)
    depth = 9.0
    side = sweep(n, depth, depth)
    layers.append((grow(side, max(4.0, px)), solid(BLACK), [tile]))
    side_paint = ("grad", oy, oy + h + depth, [(0.0, LBLUE), (0.35, BLUE), (1.0, BLUE)])
    layers.append((side, side_paint, []))
    mid = 0.54
    face = ("grad", oy, oy + h, [(0.0, BLUE), (mid * 0.4, LBLUE), (mid * 0.75, LCYAN),
                                 (mid, WHITE), (mid, BROWN), (mid + (1 - mid) * 0.35, LRED),
                                 (mid + (1 - mid) * 0.75, YELLOW), (1.0, WHITE)])
    dark = ("grad", oy, oy + h, [(0.0, BLUE), (mid, BLUE), (mid, RED), (1.0, RED)])
    rim = max(2.5, px * 0.75)
    layers.append((n, solid(WHITE), []))
    layers.append((n, dark, [moved(n, rim, rim)]))
    layers.append((n, face, [moved(n, rim, rim), moved(n, -rim, -rim)]))
    if detailed:
        layers.append((star(ox + 40.0, oy + 4.0, 15.0, 2.2), solid(WHITE), []))
        layers.append((star(ox + 168.0, oy + 70.0, 10.0, 1.8), solid(WHITE), []))
    return layers


# --- Rasterising ----------------------------------------------------------------------------
def piece_spans(piece, y):
    kind = piece[0]
    if kind == "poly":
        pts = piece[1]
        xs = []
        for i in range(len(pts)):
            x1, y1 = pts[i]
            x2, y2 = pts[(i + 1) % len(pts)]
            if (y1 > y) != (y2 > y):
                xs.append(x1 + (y - y1) * (x2 - x1) / (y2 - y1))
        xs.sort()
        return [(xs[i], xs[i + 1]) for i in range(0, len(xs) - 1, 2)]
    if kind == "circle":
        _, cx, cy, r = piece
        d = r * r - (y - cy) ** 2
        if d <= 0:
            return []
        s = math.sqrt(d)
        return [(cx - s, cx + s)]
    _, x1, y1, x2, y2, r = piece
    if y < y1 or y >= y2:
        return []
    cy = min(max(y, y1 + r), y2 - r)
    s = math.sqrt(max(0.0, r * r - (y - cy) ** 2))
    return [(x1 + r - s, x2 - r + s)]


def union(spans):
    spans = sorted(s for s in spans if s[1] > s[0])
    out = []
    for a, b in spans:
        if out and a <= out[-1][1]:
            out[-1] = (out[-1][0], max(out[-1][1], b))
        else:
            out.append((a, b))
    return out


def intersect(p, q):
    out, i, j = [], 0, 0
    while i < len(p) and j < len(q):
        a, b = max(p[i][0], q[j][0]), min(p[i][1], q[j][1])
        if a < b:
            out.append((a, b))
        if p[i][1] < q[j][1]:
            i += 1
        else:
            j += 1
    return out


def shape_spans(shape, y):
    return union([s for piece in shape for s in piece_spans(piece, y)])


def rasterise(size, samples):
    """RGBA rows (lists of 4-tuples) of the emblem at size x size pixels."""
    layers = emblem(size)
    k = UNIT / size
    n = samples
    sums = [[[0.0, 0.0, 0.0, 0] for _ in range(size)] for _ in range(size)]
    for sy in range(size * n):
        y = (sy + 0.5) / n * k
        row = [None] * (size * n)
        for shape, paint, clips in layers:
            spans = shape_spans(shape, y)
            for c in clips:
                if not spans:
                    break
                spans = intersect(spans, shape_spans(c, y))
            if not spans:
                continue
            colour = paint_at(paint, y)
            for a, b in spans:
                j0 = max(0, math.ceil(a / k * n - 0.5))
                j1 = min(size * n, math.ceil(b / k * n - 0.5))
                if j1 > j0:
                    row[j0:j1] = [colour] * (j1 - j0)
        acc = sums[sy // n]
        for j, c in enumerate(row):
            if c is not None:
                cell = acc[j // n]
                cell[0] += c[0]
                cell[1] += c[1]
                cell[2] += c[2]
                cell[3] += 1
    out = []
    for acc in sums:
        line = []
        for r, g, b, cnt in acc:
            if cnt == 0:
                line.append((0, 0, 0, 0))
            else:
                line.append((round(r / cnt), round(g / cnt), round(b / cnt),
                             round(255 * cnt / (n * n))))
        out.append(line)
    return out


# --- Files ----------------------------------------------------------------------------------
def png_bytes(rows):
    h, w = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in rows)

    def chunk(tag, data):
        return (struct.pack(">I", len(data)) + tag + data
                + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def dib_bytes(rows):
    """An ICO entry's bitmap: BITMAPINFOHEADER, BGRA rows bottom-up, then the AND mask."""
    h, w = len(rows), len(rows[0])
    head = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for r, g, b, a in row)
    stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(stride)
        for x, px in enumerate(row):
            if px[3] == 0:
                bits[x >> 3] |= 0x80 >> (x & 7)
        mask += bits
    return head + pixels + bytes(mask)


def ico_bytes(images):
    """images: [(size, rows)]; 256 goes in as PNG, the rest as bitmaps (read everywhere)."""
    entries, blobs = [], []
    offset = 6 + 16 * len(images)
    for size, rows in images:
        blob = png_bytes(rows) if size >= 256 else dib_bytes(rows)
        entries.append(struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32,
                                   len(blob), offset))
        blobs.append(blob)
        offset += len(blob)
    return struct.pack("<HHH", 0, 1, len(images)) + b"".join(entries) + b"".join(blobs)


def hexrgb(c):
    return "#%02x%02x%02x" % tuple(int(v) for v in EGA[c])


def svg_path(shape):
    d = []
    for piece in shape:
        if piece[0] == "poly":
            pts = piece[1]
            d.append("M" + " ".join("%.2f,%.2f" % p for p in pts) + "Z")
        elif piece[0] == "circle":
            _, cx, cy, r = piece
            d.append("M%.2f,%.2f a%.2f,%.2f 0 1,0 %.2f,0 a%.2f,%.2f 0 1,0 %.2f,0Z"
                     % (cx - r, cy, r, r, 2 * r, r, r, -2 * r))
        else:
            _, x1, y1, x2, y2, r = piece
            d.append("M%.2f,%.2f H%.2f A%.2f,%.2f 0 0,1 %.2f,%.2f V%.2f A%.2f,%.2f 0 0,1 %.2f,%.2f "
                     "H%.2f A%.2f,%.2f 0 0,1 %.2f,%.2f V%.2f A%.2f,%.2f 0 0,1 %.2f,%.2fZ"
                     % (x1 + r, y1, x2 - r, r, r, x2, y1 + r, y2 - r, r, r, x2 - r, y2,
                        x1 + r, r, r, x1, y2 - r, y1 + r, r, r, x1 + r, y1))
    return " ".join(d)


def svg_text():
    # Every piece of a shape is wound the same way, so the non-zero rule fills their union.
    layers = emblem(256)
    defs, body = [], []
    clip_ids = {}

    def clip_id(shape):
        key = svg_path(shape)
        if key not in clip_ids:
            clip_ids[key] = "c%d" % len(clip_ids)
            defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (clip_ids[key], key))
        return clip_ids[key]

    for i, (shape, paint, clips) in enumerate(layers):
        _, y1, y2, stops = paint
        if all(c == stops[0][1] for _, c in stops):
            fill = hexrgb(stops[0][1])
        else:
            gid = "g%d" % i
            defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="0" y1="%.2f" '
                        'x2="0" y2="%.2f">%s</linearGradient>'
                        % (gid, y1, y2, "".join('<stop offset="%.4f" stop-color="%s"/>'
                                                % (t, hexrgb(c)) for t, c in stops)))
            fill = "url(#%s)" % gid
        element = '<path fill="%s" d="%s"/>' % (fill, svg_path(wound(shape)))
        for c in reversed(clips):
            element = '<g clip-path="url(#%s)">%s</g>' % (clip_id(wound(c)), element)
        body.append(element)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!-- Generated by tools/icon/make_icon.py; do not edit. -->\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
            'viewBox="0 0 256 256">\n<defs>\n' + "\n".join(defs) + "\n</defs>\n"
            + "\n".join(body) + "\n</svg>\n")


def wound(shape):
    """The shape with every polygon turned clockwise on screen (y down)."""
    out = []
    for p in shape:
        if p[0] == "poly":
            pts = p[1]
            area = sum(pts[i][0] * pts[(i + 1) % len(pts)][1] - pts[(i + 1) % len(pts)][0] * pts[i][1]
                       for i in range(len(pts)))
            out.append(("poly", pts if area > 0 else list(reversed(pts))))
        else:
            out.append(p)
    return out


def cpp_text(rows):
    size = len(rows)
    data = [v for row in rows for px in row for v in px]
    lines = []
    for i in range(0, len(data), 16):
        lines.append("    " + ", ".join("0x%02x" % v for v in data[i:i + 16]) + ",")
    return ("// Generated by tools/icon/make_icon.py --cpp; do not edit.\n"
            "// The window icon: the %d x %d emblem as RGBA bytes, row by row from the top.\n"
            "#include \"backends/sdl/window_icon.h\"\n\n"
            "namespace nixor {\n\n"
            "const unsigned char kWindowIconRgba[kWindowIconSize * kWindowIconSize * 4] = {\n"
            "%s\n};\n\n}  // namespace nixor\n" % (size, size, "\n".join(lines)))


def maskable(size):
    """The emblem on black, within the middle circle of 80 % of the icon that a launcher's
    mask (a circle, a squircle, a rounded square) never cuts: the tile's rounded corner at
    (h - r) * sqrt(2) + r from the centre, with h = 120 and r = 40 of 256 units, must stay
    inside 0.4 of the size, so the emblem is drawn at two thirds of it."""
    inner = size * 2 // 3
    assert (120 - 40) * math.sqrt(2) + 40 <= 0.4 * size * UNIT / inner
    rows = rasterise(inner, samples_for(inner))
    off = (size - inner) // 2
    out = [[(0, 0, 0, 255)] * size for _ in range(size)]
    for y, row in enumerate(rows):
        for x, (r, g, b, a) in enumerate(row):
            out[off + y][off + x] = (round(r * a / 255), round(g * a / 255), round(b * a / 255), 255)
    return out


def samples_for(size):
    # Enough samples per pixel that gradients and edges come out smooth at every size.
    return 16 if size <= 32 else 8 if size <= 64 else 4 if size <= 128 else 3


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    outdir = argv[1]
    cpp = None
    if len(argv) >= 4 and argv[2] == "--cpp":
        cpp = argv[3]
    os.makedirs(outdir, exist_ok=True)
    images = {}
    for size in sorted(set(PNG_SIZES) | set(ICO_SIZES) | set(WEB_SIZES)):
        images[size] = rasterise(size, samples_for(size))
    for size in PNG_SIZES + WEB_SIZES:
        with open(os.path.join(outdir, "nixorapp-%d.png" % size), "wb") as f:
            f.write(png_bytes(images[size]))
    with open(os.path.join(outdir, "nixorapp-maskable-%d.png" % MASKABLE_SIZE), "wb") as f:
        f.write(png_bytes(maskable(MASKABLE_SIZE)))
    with open(os.path.join(outdir, "nixorapp.ico"), "wb") as f:
        f.write(ico_bytes([(s, images[s]) for s in ICO_SIZES]))
    with open(os.path.join(outdir, "nixorapp.svg"), "w", encoding="utf-8") as f:
        f.write(svg_text())
    if cpp:
        with open(cpp, "w", encoding="utf-8") as f:
            f.write(cpp_text(images[WINDOW_ICON_SIZE]))


if __name__ == "__main__":
    main(sys.argv)
