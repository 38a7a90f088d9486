#!/usr/bin/env python3
"""The first frame, side by side: the program (and any other builds of it, e.g. the one
before a change) against the bare SDL2 window-surface peer and the plain X11 client, each
started in turn within every repetition, so that whatever else the machine does falls on all
of them alike. As users run it: a 1280 x 1024 virtual X server (Xvfb), a PulseAudio server
with a null sink (started here), the default window (scale 2 on that screen) and scale 1.

usage: bench/first_frame.py [BUILD_DIR] [OTHER_NIXORAPP...] [--runs N] [--scales 0,1]
                            [--variant LABEL:NAME=VALUE[,NAME=VALUE...]]... [--stages]

  first frame  from the fork to the first presented frame (the menu), as present_figures.py
               times it: the preloaded probe (BUILD_DIR/bench/libpresent_probe.so) notes
               each SDL present, the X11 peer its own XPutImage after XSync; the median of
               --runs starts (default 21), after one of each that warms the caches
  ratio        that median over the SDL2 surface peer's at the same scale
A --variant runs the program of BUILD_DIR and the SDL2 peer once more in every repetition
with the given environment added, to tell where the time goes: e.g.
"no-compose:XCOMPOSEFILE=/dev/null" (libX11's input method with no Compose table to parse)
or "bind-now:LD_BIND_NOW=1".
With --stages the SDL programs also carry BUILD_DIR/bench/libstage_probe.so, and the median
moment of each step of their start is printed: the libraries loaded, SDL's video start and
libX11's input method within it, the window mapped, the window surface, the sound driver,
the first picture handed over (bench/peer/stage_probe.cpp).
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
from bench_common import read_stamps

here = os.path.dirname(os.path.abspath(__file__))
ap = argparse.ArgumentParser()
ap.add_argument("build", nargs="?", default=os.path.join(here, "..", "build"))
ap.add_argument("others", nargs="*")
ap.add_argument("--runs", type=int, default=int(os.environ.get("RUNS", "21")))
ap.add_argument("--scales", default="0,1")
ap.add_argument("--variant", action="append", default=[])
ap.add_argument("--stages", action="store_true")
args = ap.parse_args()

build = os.path.abspath(args.build)
nixorapp = os.path.join(build, "nixorapp")
others = [os.path.abspath(b) for b in args.others]
peer_sdl = os.path.join(build, "bench", "minimal_window")
peer_x11 = os.path.join(build, "bench", "x11_window")
probe = os.path.join(build, "bench", "libpresent_probe.so")
stage_probe = os.path.join(build, "bench", "libstage_probe.so")
for f in [nixorapp, peer_sdl, peer_x11, probe] + others + ([stage_probe] if args.stages else []):
    if not os.path.exists(f):
        sys.exit(f"first_frame: {f} is missing (build with -DNIXOR_BENCH=ON: make bench)")

work = tempfile.mkdtemp(prefix="nixor-first-")
children = []


def start_xvfb():
    return bench_common.start_xvfb(children)


def start_pulse():
    started = bench_common.start_pulse(work, children)
    if started is None:
        sys.exit("first_frame: the PulseAudio server did not start")
    return started[1]


def first_frame_ms(argv, env, steps=None):
    """The first frame's moment after the fork; with `steps` (a dict) also each step's first
    moment, added to its list there."""
    stamps = os.path.join(work, "stamps.txt")
    stage_file = os.path.join(work, "stages.txt")
    for f in (stamps, stage_file):
        if os.path.exists(f):
            os.remove(f)
    e = dict(env, PRESENT_PROBE_FILE=stamps)
    if argv[0] != peer_x11:
        e["LD_PRELOAD"] = probe
        if steps is not None:
            e["LD_PRELOAD"] = probe + ":" + stage_probe
            e["STAGE_PROBE_FILE"] = stage_file
    # An X server that has just seen a client go takes tens of milliseconds more to serve
    # the next one.
    time.sleep(0.5)
    t0 = time.monotonic_ns()
    p = subprocess.run(argv, cwd=work, env=e, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if p.returncode != 0:
        sys.exit(f"first_frame: {argv} ended with status {p.returncode}")
    s = read_stamps(stamps)
    if steps is not None and os.path.exists(stage_file):
        seen = {}
        with open(stage_file) as f:
            for line in f:
                ns, step = line.split()
                seen.setdefault(step, (int(ns) - t0) / 1e6)
        for step, ms in seen.items():
            steps.setdefault(step, []).append(ms)
    return (s[0] - t0) / 1e6 if s else float("nan")


def main():
    base = dict(os.environ, DISPLAY=start_xvfb())
    for k in ("WAYLAND_DISPLAY", "SDL_AUDIODRIVER", "SDL_VIDEODRIVER", "SDL_RENDER_DRIVER",
              "SDL_FRAMEBUFFER_ACCELERATION", "PULSE_SERVER"):
        base.pop(k, None)
    base["PULSE_SERVER"] = start_pulse()
    shutil.copy(os.path.join(here, "..", "assets", "NIXORAPP.OVL"), work)

    variants = [("", {})]
    for v in args.variant:
        label, _, assignments = v.partition(":")
        variants.append((label, dict(a.split("=", 1) for a in assignments.split(",") if a)))
    configs = []  # (label, scale, argv, env, the SDL2 peer's label)
    for scale in [int(s) for s in args.scales.split(",") if s]:
        scale_arg = [f"--scale={scale}"] if scale else []
        for label, extra in variants:
            suffix = f" [{label}]" if label else ""
            peer = "sdl-surface" + suffix
            configs.append(("nixorapp" + suffix, scale, [nixorapp] + scale_arg + ["--quit-after-first-frame"],
                            dict(base, **extra), peer))
            if not label:
                for o in others:
                    configs.append((o, scale, [o] + scale_arg + ["--quit-after-first-frame"], base, peer))
            configs.append((peer, scale, [peer_sdl, "--surface"] + scale_arg, dict(base, **extra), peer))
        if scale == 1:
            configs.append(("x11 (640 x 350)", scale, [peer_x11], base, "sdl-surface"))

    times = {i: [] for i in range(len(configs))}
    steps = {i: {} for i in range(len(configs))}
    for i, (_, _, argv, env, _) in enumerate(configs):
        first_frame_ms(argv, env)  # warms the caches
    for r in range(args.runs):
        # Each repetition in another order, so that no program always follows the same one.
        order = list(range(len(configs)))
        k = r % len(order)
        for i in order[k:] + order[:k]:
            label, _, argv, env, _ = configs[i]
            staged = args.stages and argv[0] != peer_x11
            times[i].append(first_frame_ms(argv, env, steps[i] if staged else None))
        print(f"repetition {r + 1}/{args.runs}", file=sys.stderr, flush=True)

    medians = {i: statistics.median(t) for i, t in times.items()}
    for i, (label, scale, _, _, peer_label) in enumerate(configs):
        peer = next(j for j, c in enumerate(configs) if c[1] == scale and c[0] == peer_label)
        q = statistics.quantiles(times[i], n=4)
        ratio = f"{medians[i] / medians[peer]:.2f} x {peer_label}"
        print(f"scale {scale or 'default'}: {label}: first frame {medians[i]:.1f} ms"
              f" (quartiles {q[0]:.1f} to {q[2]:.1f}) {ratio}", flush=True)
        if steps[i]:
            order = sorted(steps[i].items(), key=lambda kv: statistics.median(kv[1]))
            print("    steps (median ms after the fork): " +
                  ", ".join(f"{step} {statistics.median(v):.1f}" for step, v in order), flush=True)


try:
    main()
finally:
    bench_common.end_all(children, work)
