#!/usr/bin/env python3
"""motion_flood.py WINDOW SECONDS: moves the pointer over WINDOW through the X test extension
as fast as the X server takes it, for SECONDS (or until killed), as a runaway input device
or a remote-control tool would. Prints the number of movements sent and the place of the
last one in the window, once the server has carried them all out.

python-xlib builds a request in some microseconds, slower than the server carries one out;
the requests are therefore written to the connection's socket directly, a few hundred at a
time, so that the server, not this script, sets the pace (on Xvfb several hundred thousand
movements a second). The requests need no answer; the connection is used for nothing else
afterwards."""
import struct
import sys
import time

from Xlib import display

d = display.Display()
window = d.create_resource_object("window", int(sys.argv[1], 0))
seconds = float(sys.argv[2])
root = d.screen().root
xtest = d.query_extension("XTEST")
if not xtest.present:
    sys.stderr.write("motion_flood.py: no XTEST extension\n")
    sys.exit(1)
geometry = window.get_geometry()
origin = window.translate_coords(root, 0, 0)
left, top = -origin.x, -origin.y
d.sync()

MOTION_NOTIFY = 6


def motion(x, y):
    # XTestFakeInput: opcode, minor 2, length 9 (36 bytes), type, detail, pad, time, root,
    # pad, x, y, pad.
    return struct.pack("=BBHBBxxII8xhh8x", xtest.major_opcode, 2, 9, MOTION_NOTIFY, 0, 0,
                       root.id, x, y)


# A run of movements back and forth across the window, never twice the same place in a row.
width = max(geometry.width - 2, 2)
height = max(geometry.height - 2, 2)
places = [(1 + (i * 7) % width, 1 + (i * 3) % height) for i in range(512)]
batch = b"".join(motion(left + x, top + y) for x, y in places)
sock = d.display.socket
sent = 0
end = time.monotonic() + seconds
try:
    while time.monotonic() < end:
        sock.sendall(batch)
        sent += len(places)
except (BrokenPipeError, ConnectionResetError, KeyboardInterrupt):
    sys.exit(0)
# A request of our own after them: its answer comes once the server has carried out every
# movement before it. python-xlib counts requests, so it is told of those it did not send.
d.display.request_serial = (d.display.request_serial + sent) % 65536
d.get_input_focus()
print(sent, *places[-1], flush=True)
