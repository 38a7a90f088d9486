#!/usr/bin/env python3
"""A form opening at 4K fullscreen: the program started with --fullscreen on a 3840 x 2160
virtual X server under a small window manager (openbox: without one, SDL's fullscreen on
Xvfb never enlarges the X window), in the 4:3 shape (4.5 x 6.17, every axis filtered) and
with square pixels (6 x 6, whole multiples), the first entry's hot key pressed on the menu.

usage: bench/form_open_4k.py BUILD_DIR [OTHER_NIXORAPP...] [--runs N]

Each binary (BUILD_DIR/nixorapp first, then any other given, e.g. an older build for a
before/after) is started --runs times per shape, interleaved, and for each opening:
  CPU      of all the program's threads from the key to 0.5 s after it (the opening's own
           waits cost nothing)
  first    from the XTest key press (after XSync) to the first presented picture
  updates  the pictures presented for the opening (each the whole window)
  per MP   that CPU over the megapixels handed over (updates x the window's pixels)
Medians are printed, one line per binary and shape. The presented pictures are noted by the
preloaded probe (BUILD_DIR/bench/libpresent_probe.so), as in present_figures.py.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import bench_common
from bench_common import read_stamps, wait_for
from Xlib import X, XK, display as xdisplay
from Xlib.ext import xtest

here = os.path.dirname(os.path.abspath(__file__))
ap = argparse.ArgumentParser()
ap.add_argument("build")
ap.add_argument("others", nargs="*")
ap.add_argument("--runs", type=int, default=int(os.environ.get("RUNS", "7")))
args = ap.parse_args()
build = os.path.abspath(args.build)
binaries = [os.path.join(build, "nixorapp")] + [os.path.abspath(b) for b in args.others]
probe = os.path.join(build, "bench", "libpresent_probe.so")
for f in binaries + [probe]:
    if not os.path.exists(f):
        sys.exit(f"form_open_4k: {f} is missing (build with -DNIXOR_BENCH=ON: make bench)")
if shutil.which("openbox") is None:
    sys.exit("form_open_4k: no openbox (scripts/install-deps bench)")

W, H = 3840, 2160
work = tempfile.mkdtemp(prefix="nixor-4k-")
children = []


def start(argv, **kw):
    p = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw)
    children.append(p)
    return p


def cpu_ns(pid):
    total = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return total


def one_opening(binary, square, env, d):
    note = os.path.join(work, "stamps.txt")
    if os.path.exists(note):
        os.remove(note)
    argv = [binary, "-S", "--fullscreen"] + (["--square-pixels"] if square else [])
    p = start(argv, cwd=work, env=dict(env, PRESENT_PROBE_FILE=note, LD_PRELOAD=probe))
    try:
        # The menu is up once the window covers the screen and a picture went out at that size.
        if not wait_for(lambda: read_stamps(note), 10, step_s=0.005):
            raise RuntimeError("no first frame")
        time.sleep(1.5)
        # The keyboard goes to the focused window; openbox focuses the new one.
        count = len(read_stamps(note))
        c0 = cpu_ns(p.pid)
        sent = time.monotonic_ns()
        code = d.keysym_to_keycode(XK.string_to_keysym("a"))
        xtest.fake_input(d, X.KeyPress, code)
        d.sync()
        xtest.fake_input(d, X.KeyRelease, code)
        d.sync()
        time.sleep(0.5)
        c1 = cpu_ns(p.pid)
        s = read_stamps(note)[count:]
        if not s:
            raise RuntimeError("the key showed nothing")
        return (c1 - c0) / 1e6, (s[0] - sent) / 1e6, len(s)
    finally:
        p.terminate()
        p.wait(5)


def main():
    rfd, wfd = os.pipe()
    start(["Xvfb", "-displayfd", str(wfd), "-screen", "0", f"{W}x{H}x24", "-nolisten", "tcp"],
          pass_fds=[wfd])
    os.close(wfd)
    disp = ":" + os.read(rfd, 16).decode().strip()
    env = {k: v for k, v in os.environ.items()
           if k not in ("WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_FRAMEBUFFER_ACCELERATION")}
    env.update(DISPLAY=disp, SDL_AUDIODRIVER="dummy", HOME=work)
    start(["openbox", "--sm-disable"], env=env)
    time.sleep(1.0)
    shutil.copy(os.path.join(here, "..", "assets", "NIXORAPP.OVL"), work)
    d = xdisplay.Display(disp)
    results = {}
    for _ in range(args.runs):
        for binary in binaries:
            for square in (False, True):
                results.setdefault((binary, square), []).append(one_opening(binary, square, env, d))
    mp = W * H / 1e6
    for (binary, square), rs in results.items():
        cpu = statistics.median(r[0] for r in rs)
        first = statistics.median(r[1] for r in rs)
        updates = statistics.median(r[2] for r in rs)
        print(f"{binary}: {'square 6 x 6' if square else '4:3 4.5 x 6.17'}: CPU {cpu:.1f} ms,"
              f" first change {first:.1f} ms, {updates:.0f} updates,"
              f" {cpu / (updates * mp):.2f} ms per megapixel ({len(rs)} openings)", flush=True)


try:
    main()
finally:
    bench_common.end_all(children, work)
