#!/usr/bin/env python3
"""pointer_moves.py WINDOW X Y [X Y ...]: moves the pointer over WINDOW to each place in turn
(window coordinates) through the X test extension. The moves are written to the server in
one piece, so that it carries them out one right after the other, before it serves another
client; ends once the server has carried them all out."""
import sys

from Xlib import X, display
from Xlib.ext import xtest

d = display.Display()
window = d.create_resource_object("window", int(sys.argv[1], 0))
coords = [int(v) for v in sys.argv[2:]]
if len(coords) < 2 or len(coords) % 2 != 0:
    sys.stderr.write("usage: pointer_moves.py WINDOW X Y [X Y ...]\n")
    sys.exit(2)
origin = window.translate_coords(d.screen().root, 0, 0)
for x, y in zip(coords[0::2], coords[1::2]):
    xtest.fake_input(d, X.MotionNotify, x=x - origin.x, y=y - origin.y)
# One flush for every move and the request after them, whose answer comes once the server
# has carried the moves out.
d.sync()
