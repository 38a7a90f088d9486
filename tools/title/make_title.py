#!/usr/bin/env python3
"""Draws the NIXOR title picture and writes it as a 640 x 350, four-plane, 16-colour PCX.

Usage: make_title.py OUT.pcx [--preview OUT.ppm]

Everything is computed here from geometry, with the standard library only, so the output is
the same byte for byte on every run. --preview also writes a PPM in the EGA colours with the
seven menu buttons drawn over the picture, to judge how readable they stay.

Layout the picture is drawn around: the buttons stand at x 265-629, y 14-73 (the sky there is
dark so that their grey faces stand out); a form's panel covers x 0-494, y 0-299, so the logo's
last letter and the floor stay visible beside and below it; rows 320-349 are black, because
after the first form the program leaves them black.
"""
import math
import sys

W, H = 640, 350

# The default EGA palette, colour number n at index n.
EGA = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170),
       (170, 85, 0), (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85),
       (85, 255, 255), (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255)]
BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LGREY = range(8)
DGREY, LBLUE, LGREEN, LCYAN, LRED, LMAGENTA, YELLOW, WHITE = range(8, 16)

BAYER = [[0, 32, 8, 40, 2, 34, 10, 42], [48, 16, 56, 24, 50, 18, 58, 26],
         [12, 44, 4, 36, 14, 46, 6, 38], [60, 28, 52, 20, 62, 30, 54, 22],
         [3, 35, 11, 43, 1, 33, 9, 41], [51, 19, 59, 27, 49, 17, 57, 25],
         [15, 47, 7, 39, 13, 45, 5, 37], [63, 31, 55, 23, 61, 29, 53, 21]]

HORIZON = 262      # where the sky meets the floor
FLOOR_END = 319    # the last row that stays after a form


def ramp(colours, t, x, y):
    """t in 0..1 along the colour ramp, ordered dithering between neighbours."""
    t = min(max(t, 0.0), 1.0) * (len(colours) - 1)
    i = int(t)
    if i >= len(colours) - 1:
        return colours[-1]
    frac = t - i
    return colours[i + 1] if frac * 64 > BAYER[y % 8][x % 8] + 0.5 else colours[i]


# --- The letters ---------------------------------------------------------------------------
# Each letter is a set of convex polygons and rings in a box 0..w x 0..LH (y down), later
# slanted and placed. A point is inside when any shape holds it.
LH = 120.0
STROKE = 30.0


def poly_contains(pts, x, y):
    inside = False
    n = len(pts)
    for i in range(n):
        x1, y1 = pts[i]
        x2, y2 = pts[(i + 1) % n]
        if (y1 > y) != (y2 > y):
            if x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                inside = not inside
    return inside


def rect(x1, y1, x2, y2):
    return ("poly", [(x1, y1), (x2, y1), (x2, y2), (x1, y2)])


def band(xa, ya, xb, yb, width):
    """A straight stroke from (xa, ya) to (xb, yb), `width` wide measured horizontally."""
    h = width / 2
    return ("poly", [(xa - h, ya), (xa + h, ya), (xb + h, yb), (xb - h, yb)])


def rounded_ring(x1, y1, x2, y2, r_out, thick, keep=None):
    return ("ring", (x1, y1, x2, y2, r_out, thick, keep))


def in_round_rect(x, y, x1, y1, x2, y2, r):
    if x < x1 or x > x2 or y < y1 or y > y2:
        return False
    cx = min(max(x, x1 + r), x2 - r)
    cy = min(max(y, y1 + r), y2 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def shape_contains(shape, x, y):
    kind, data = shape
    if kind == "poly":
        return poly_contains(data, x, y)
    x1, y1, x2, y2, r, t, keep = data
    if keep is not None and not keep(x, y):
        return False
    return in_round_rect(x, y, x1, y1, x2, y2, r) and not in_round_rect(
        x, y, x1 + t, y1 + t, x2 - t, y2 - t, max(r - t, 2))


S = STROKE
LETTERS = {
    "N": (108, [rect(0, 0, S, LH), rect(108 - S, 0, 108, LH), band(S / 2 + 6, 0, 108 - S / 2 - 6, LH, S + 6)]),
    "I": (S + 8, [rect(0, 0, S + 8, LH)]),
    "X": (112, [band(18, 0, 112 - 18, LH, S + 8), band(112 - 18, 0, 18, LH, S + 8)]),
    "O": (112, [rounded_ring(0, 0, 112, LH, 34, S)]),
    "R": (104, [rect(0, 0, S, LH),
                rounded_ring(-40, 0, 104, 68, 30, S, keep=lambda x, y: x >= S - 1),
                band(58, 58, 104 - S / 2 + 2, LH, S + 4)]),
}

WORD = "NIXOR"
GAP = 18
SLANT = 0.22           # x shift per pixel of height: an italic lean
LOGO_TOP = 104
LOGO_SCALE = 1.0


def logo_layout():
    total = sum(LETTERS[c][0] for c in WORD) + GAP * (len(WORD) - 1) + SLANT * LH
    x = (W - total) / 2
    placed = []
    for c in WORD:
        w, shapes = LETTERS[c]
        placed.append((x, w, shapes))
        x += w + GAP
    return placed


def make_logo_mask():
    """mask[y][x] True inside a letter, in screen pixels."""
    placed = logo_layout()
    mask = [[False] * W for _ in range(H)]
    for y in range(LOGO_TOP - 2, int(LOGO_TOP + LH) + 3):
        ly = y + 0.5 - LOGO_TOP
        if ly < 0 or ly > LH:
            continue
        lean = SLANT * (LH - ly)
        for ox, w, shapes in placed:
            for x in range(int(ox + lean) - 2, int(ox + lean + w) + 3):
                lx = x + 0.5 - ox - lean
                if any(shape_contains(s, lx, ly) for s in shapes):
                    mask[y][x] = True
    return mask


# --- A small pixel font for the lines of text ----------------------------------------------
FONT5X7 = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01111", "10000", "10000", "10011", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "J": ["00111", "00001", "00001", "00001", "10001", "10001", "01110"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "0": ["01110", "10011", "10101", "10101", "10101", "11001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00110", "01000", "10000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["10010", "10010", "10010", "11111", "00010", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["01110", "10000", "11110", "10001", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00001", "01110"],
    ".": ["00000", "00000", "00000", "00000", "00000", "01100", "01100"],
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    "*": ["00000", "10101", "01110", "11111", "01110", "10101", "00000"],
    "/": ["00001", "00010", "00010", "00100", "01000", "01000", "10000"],
    " ": ["00000"] * 7,
}


def text_width(text, scale):
    return len(text) * 6 * scale - scale


def draw_text(img, text, x0, y0, scale, colour_at):
    """colour_at(x, y, row) gives the colour of a glyph pixel; row is 0..6 of the glyph."""
    for i, ch in enumerate(text):
        glyph = FONT5X7[ch]
        for r, bits in enumerate(glyph):
            for c, b in enumerate(bits):
                if b != "1":
                    continue
                for dy in range(scale):
                    for dx in range(scale):
                        x = x0 + (i * 6 + c) * scale + dx
                        y = y0 + r * scale + dy
                        if 0 <= x < W and 0 <= y < H:
                            img[y][x] = colour_at(x, y, r)


# --- The picture ---------------------------------------------------------------------------
class Lcg:
    """A fixed pseudo-random sequence, so the stars fall the same way on every run."""

    def __init__(self, seed):
        self.s = seed

    def next(self, n):
        self.s = (self.s * 1103515245 + 12345) & 0x7FFFFFFF
        return (self.s >> 8) % n


def draw_sky(img):
    # Night at the top, where the buttons stand; a violet and red dusk down to the horizon.
    sky = [BLACK, BLUE, MAGENTA, LMAGENTA, LRED]
    for y in range(HORIZON):
        t = max(0.0, (y - 30) / (HORIZON - 30)) ** 1.15
        for x in range(W):
            img[y][x] = ramp(sky, t, x, y)


def draw_stars(img):
    rnd = Lcg(1994)
    for _ in range(260):
        x, y = rnd.next(W), rnd.next(200)
        if img[y][x] not in (BLACK, BLUE):
            continue
        kind = rnd.next(10)
        img[y][x] = WHITE if kind < 2 else LGREY if kind < 5 else DGREY if kind < 8 else LCYAN
        if kind == 0 and 2 < x < W - 3 and 2 < y:
            # a bright star with a small cross of light
            for d in (1, 2):
                for dx, dy in ((d, 0), (-d, 0), (0, d), (0, -d)):
                    img[y + dy][x + dx] = LGREY if d == 1 else DGREY


def draw_sun(img):
    # A striped sun sinking into the floor, behind the logo: the stripes widen downward.
    cx, cy, r = 320, HORIZON - 8, 118
    for y in range(cy - r, HORIZON):
        dy = y - cy
        if y > cy - 58:
            # a cut every few rows, the cuts growing thicker towards the horizon
            k = (y - (cy - 58))
            period = 11
            cut = 1 + (k * 5) // 70
            if (k % period) < cut:
                continue
        half = math.sqrt(max(0, r * r - dy * dy))
        t = (y - (cy - r)) / (r + (HORIZON - cy))
        for x in range(int(cx - half), int(cx + half) + 1):
            img[y][x] = ramp([WHITE, YELLOW, LRED, RED], t, x, y)


def draw_floor(img):
    # A dark floor with a perspective grid running to the vanishing point at the horizon.
    vx, vy = 320, HORIZON - 40
    for y in range(HORIZON, FLOOR_END + 1):
        for x in range(W):
            img[y][x] = BLACK
    # the line of the horizon
    for x in range(W):
        img[HORIZON][x] = LMAGENTA
    # rows of the grid: equal steps in depth
    for i in range(1, 40):
        z = 1.0 / (i * 0.09)
        y = HORIZON + int(round(120.0 / z))
        if y > FLOOR_END:
            break
        colour = MAGENTA if y < HORIZON + 10 else LMAGENTA
        for x in range(W):
            img[y][x] = colour
    # columns: lines from the vanishing point through evenly spaced points on the bottom row
    for k in range(-14, 15):
        bx = vx + k * 70
        for y in range(HORIZON + 1, FLOOR_END + 1):
            t = (y - vy) / (FLOOR_END - vy)
            x = int(round(vx + (bx - vx) * t))
            if 0 <= x < W:
                img[y][x] = MAGENTA if y < HORIZON + 10 else LMAGENTA


def draw_logo(img, mask):
    inside = lambda x, y: 0 <= x < W and 0 <= y < H and mask[y][x]
    top, bottom = LOGO_TOP, LOGO_TOP + LH
    mid = top + LH * 0.54
    # An extruded side going down and to the right, dark blue fading to black.
    depth = 9
    for y in range(top, int(bottom) + depth + 1):
        for x in range(W):
            if inside(x, y):
                continue
            for d in range(1, depth + 1):
                if inside(x - d, y - d):
                    img[y][x] = ramp([LBLUE, BLUE, BLUE, BLACK], d / depth, x, y)
                    break
    # The face: a chrome of sky above the middle line and gold below it.
    for y in range(top - 1, int(bottom) + 2):
        for x in range(W):
            if not inside(x, y):
                continue
            if y < mid:
                t = (y - top) / (mid - top)
                c = ramp([BLUE, LBLUE, LCYAN, WHITE], t ** 0.9, x, y)
            else:
                t = (y - mid) / (bottom - mid)
                c = ramp([BROWN, LRED, YELLOW, WHITE], t ** 1.1, x, y)
            # a bright rim on the upper left, a dark one on the lower right
            if not inside(x - 2, y - 2) or not inside(x - 1, y - 1):
                c = WHITE
            elif not inside(x + 2, y + 2) or not inside(x + 1, y + 1):
                c = BLUE if y < mid else RED
            img[y][x] = c
    # A black outline keeps the letters apart from the sky and the sun.
    out = [row[:] for row in img]
    for y in range(top - 3, int(bottom) + depth + 3):
        for x in range(W):
            if inside(x, y):
                continue
            near = any(inside(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1))
            if near:
                out[y][x] = BLACK
    for y in range(H):
        img[y] = out[y]
    # Glints: small four-pointed sparkles on the rims.
    for gx, gy in ((95, top + 6), (322, top + 3), (515, top + 8)):
        for d in range(-6, 7):
            for px, py in ((gx + d, gy), (gx, gy + d)):
                if 0 <= px < W and 0 <= py < H:
                    img[py][px] = WHITE if abs(d) < 4 else LCYAN
        for dx, dy in ((1, 1), (-1, -1), (1, -1), (-1, 1)):
            img[gy + dy][gx + dx] = WHITE


def draw_lines_of_text(img):
    # Under the logo, the purpose of the program; on the floor, a greeting. Both stay in
    # rows the buttons do not reach.
    line = "MEMBERSHIP APPLICATION"
    scale = 2
    x0 = (W - text_width(line, scale)) // 2
    y0 = int(LOGO_TOP + LH) + 18
    for dy in range(-3, 7 * scale + 3):
        for dx in range(-6, text_width(line, scale) + 6):
            x, y = x0 + dx, y0 + dy
            img[y][x] = BLACK
    draw_text(img, line, x0 + 1, y0 + 1, scale, lambda x, y, r: BLUE)
    draw_text(img, line, x0, y0, scale, lambda x, y, r: ramp([WHITE, LCYAN, LBLUE], r / 6, x, y))

    greet = "ARTISTS * CODERS * COMPOSERS * COURIERS"
    y1 = 302
    x1 = (W - text_width(greet, 2)) // 2
    draw_text(img, greet, x1 + 1, y1 + 1, 2, lambda x, y, r: BLACK)
    draw_text(img, greet, x1, y1, 2, lambda x, y, r: ramp([YELLOW, LRED, MAGENTA], r / 6, x, y))


def draw_planet(img):
    # A ringed planet in the night sky left of the buttons, lit from the upper right.
    cx, cy, r = 118, 50, 30
    tilt = 0.28
    lx, ly, lz = 0.6, -0.5, 0.62

    def ring_at(x, y):
        # the ring: an ellipse band around the planet, tilted
        dx, dy = x - cx, (y - cy) - (x - cx) * -0.18
        e = (dx / 58.0) ** 2 + (dy / (58.0 * tilt)) ** 2
        return 0.62 <= e <= 1.0, e

    for y in range(cy - 40, cy + 41):
        for x in range(cx - 64, cx + 65):
            on_ring, e = ring_at(x, y)
            dx, dy = x - cx, y - cy
            d2 = dx * dx + dy * dy
            front = (y - cy) - (x - cx) * -0.18 > 0  # the half of the ring before the planet
            if d2 <= r * r and not (on_ring and front):
                z = math.sqrt(r * r - d2) / r
                light = max(0.0, (dx / r) * lx + (dy / r) * ly + z * lz)
                # bands of the gas giant across the light
                band_t = light * 0.85 + 0.12 * math.sin(dy * 0.45 + dx * 0.08)
                img[y][x] = ramp([BLACK, GREEN, CYAN, LCYAN, WHITE], band_t, x, y)
            elif on_ring and (front or d2 > r * r):
                shade = 1.0 - abs(e - 0.81) / 0.19
                img[y][x] = ramp([DGREY, LGREY, WHITE], shade * 0.9, x, y) if e < 0.86 or e > 0.9 else BLACK


def draw_picture():
    img = [[BLACK] * W for _ in range(H)]
    draw_sky(img)
    draw_stars(img)
    draw_planet(img)
    draw_sun(img)
    draw_floor(img)
    draw_logo(img, make_logo_mask())
    draw_lines_of_text(img)
    for y in range(FLOOR_END + 1, H):
        img[y] = [BLACK] * W
    return img


# --- PCX -----------------------------------------------------------------------------------
def rle_line(line):
    out = bytearray()
    i = 0
    while i < len(line):
        n = 1
        while i + n < len(line) and n < 63 and line[i + n] == line[i]:
            n += 1
        if n > 1 or line[i] >= 0xC0:
            out += bytes((0xC0 | n, line[i]))
        else:
            out.append(line[i])
        i += n
    return bytes(out)


def encode_pcx(img):
    header = bytearray(128)
    header[0:4] = bytes((10, 5, 1, 1))
    for off, v in ((8, W - 1), (10, H - 1), (12, 75), (14, 75), (66, W // 8), (68, 1), (70, W), (72, H)):
        header[off:off + 2] = v.to_bytes(2, "little")
    for i, c in enumerate(EGA):
        header[16 + 3 * i:19 + 3 * i] = bytes(c)
    header[65] = 4
    body = bytearray()
    for row in img:
        for p in range(4):
            line = bytearray(W // 8)
            for x, v in enumerate(row):
                if v >> p & 1:
                    line[x >> 3] |= 0x80 >> (x & 7)
            body += rle_line(line)
    return bytes(header + body)


# --- Preview with the menu buttons ---------------------------------------------------------
BUTTONS = [("Vga", 265, 14), ("Composer", 366, 14), ("Artist", 454, 14), ("couRier", 555, 14),
           ("cOder", 265, 50), ("Dist", 366, 50), ("Quit", 454, 50)]


def draw_buttons(img):
    for label, bx, by in BUTTONS:
        x2, y2 = bx + 74, by + 23
        for i in range(4):
            for x in range(bx + i, x2 - i + 1):
                img[by + i][x] = WHITE
                img[y2 - i][x] = DGREY
            for y in range(by + i, y2 - i + 1):
                img[y][bx + i] = WHITE
                img[y][x2 - i] = DGREY
            img[by + i][x2 - i] = WHITE
            img[y2 - i][bx + i] = WHITE
        for y in range(by + 4, y2 - 3):
            for x in range(bx + 4, x2 - 3):
                img[y][x] = LGREY
        text = label.upper()
        tx = bx + 37 - text_width(text, 1) // 2
        draw_text(img, text, tx, by + 8, 1, lambda x, y, r: BLACK)


def write_ppm(img, path):
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (W, H))
        f.write(b"".join(bytes(EGA[v]) for row in img for v in row))


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    img = draw_picture()
    with open(argv[1], "wb") as f:
        f.write(encode_pcx(img))
    if len(argv) >= 4 and argv[2] == "--preview":
        draw_buttons(img)
        write_ppm(img, argv[3])


if __name__ == "__main__":
    main(sys.argv)
