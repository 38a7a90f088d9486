#!/usr/bin/env python3
"""Asks an X window to close as a window manager's close button does: a WM_DELETE_WINDOW
client message (xdotool's windowclose destroys the window instead).

The script ends only once the server has carried the request out. A flush alone hands the
request to the socket, and a client that leaves at once races the server: an X server that
finds a connection hung up drops the client with whatever it has not read yet, so a busy
server (a loaded machine) loses the close request and the window never hears of it. The
round trip of sync() is answered only after every earlier request has been carried out.
Exits with 1 when the server refused the request (a window that is gone)."""
import sys

from Xlib import X, display, protocol

d = display.Display()
window = d.create_resource_object("window", int(sys.argv[1], 0))
protocols = d.intern_atom("WM_PROTOCOLS")
delete = d.intern_atom("WM_DELETE_WINDOW")
event = protocol.event.ClientMessage(
    window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
refused = []
window.send_event(event, event_mask=X.NoEventMask,
                  onerror=lambda error, request: refused.append(error))
d.sync()
if refused:
    sys.stderr.write("wm_close.py: %s\n" % refused[0])
    sys.exit(1)
