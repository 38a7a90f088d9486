#!/usr/bin/env python3
"""stalled_server.py SERVER_PID SCRIPT ARGS...: runs the python-xlib SCRIPT as the busiest
X server would serve it. The server is stopped (SIGSTOP) from the moment the script sends an
event until the script waits for anything from the server; a script that never waits leaves
it stopped, and the caller continues it (SIGCONT) once this process, and its connection
with it, has gone. What the script asked of the server after its last answer is then read
only after its hang-up, the moment a loaded machine may give, always."""
import os
import runpy
import signal
import sys

from Xlib.protocol import display
from Xlib.xobject import drawable

server = int(sys.argv[1])
stopped = False

send_event = drawable.Window.send_event


def stalled_send_event(self, *args, **kwargs):
    global stopped
    os.kill(server, signal.SIGSTOP)
    stopped = True
    return send_event(self, *args, **kwargs)


send_and_recv = display.Display.send_and_recv


def answered_send_and_recv(self, flush=False, event=False, request=None, recv=False):
    global stopped
    if stopped and (event or request is not None):
        os.kill(server, signal.SIGCONT)
        stopped = False
    return send_and_recv(self, flush=flush, event=event, request=request, recv=recv)


drawable.Window.send_event = stalled_send_event
display.Display.send_and_recv = answered_send_and_recv
sys.argv = sys.argv[2:]
runpy.run_path(sys.argv[0], run_name="__main__")
