#!/usr/bin/env python3
"""held_socket.py SOCKET TARGET HOLD_MS: a Unix socket at SOCKET in front of the one at
TARGET, as a slow or hung sound server looks to its clients. Each connection is accepted at
once and then held, nothing read and nothing answered, for HOLD_MS milliseconds before its
bytes are relayed both ways to TARGET; with HOLD_MS negative it is held until it hangs up.
The socket is there once this process has printed "ready". Bytes only: PulseAudio's
clients must be told to share no memory with the server (enable-shm = no in the file that
PULSE_CLIENTCONFIG names), whose descriptors would travel beside them."""
import os
import selectors
import socket
import sys
import threading
import time

path, target, hold_ms = sys.argv[1], sys.argv[2], int(sys.argv[3])


def relay(client):
    if hold_ms < 0:
        while client.recv(65536):
            pass
        return
    time.sleep(hold_ms / 1000.0)
    server = socket.socket(socket.AF_UNIX)
    server.connect(target)
    sel = selectors.DefaultSelector()
    sel.register(client, selectors.EVENT_READ, server)
    sel.register(server, selectors.EVENT_READ, client)
    while True:
        for key, _ in sel.select():
            try:
                data = key.fileobj.recv(65536)
            except OSError:
                return
            if not data:
                return
            key.data.sendall(data)


if os.path.exists(path):
    os.remove(path)
listener = socket.socket(socket.AF_UNIX)
listener.bind(path)
listener.listen(16)
print("ready", flush=True)
while True:
    conn, _ = listener.accept()
    threading.Thread(target=relay, args=(conn,), daemon=True).start()
