#!/usr/bin/env python3
"""The presentation figures of the real program against three peers, side by side in one run,
as a user runs it: a 1280 x 1024 virtual X server (Xvfb), the default window (scale 2 on that
screen) and scale 1, the CPU of every thread, and the sound the user would get — a real
PulseAudio server with a null sink, started here — as well as no sound device at all.

usage: bench/present_figures.py [BUILD_DIR] [--runs N] [--scales 2,1] [--sounds pulse,none]
                                [--idle-s S] [--pointer-s S] [--keys N] [--markdown FILE]

Programs (BUILD_DIR/nixorapp and BUILD_DIR/bench/*):
  nixorapp      the program, with each sound set-up
  sdl-gpu       bench/peer/minimal_window: bare SDL2 with its default (GPU) renderer
  sdl-surface   the same peer on SDL's window surface, framebuffer acceleration off
  x11           bench/peer/x11_window: a plain libX11 client, 640 x 350 (the limit)

Figures:
  first frame   fork to the first presented frame (the menu), median of --runs starts; the
                preloaded probe (libpresent_probe.so) notes each SDL present, the X11 peer
                notes its own XPutImage after XSync
  exit          fork to the end of the process, the program asked to quit after that frame
  peak RSS      the kernel's peak resident size of those runs (rusage), median
  steady RSS    resident size one second after the menu is up (VmRSS)
  CPU per key   CPU of all threads while --keys keys are typed into a form at 20 Hz (a
                letter and Backspace in turn, each redrawing one glyph cell), divided by
                the count; the peers draw one 8 x 8 cell per key
  pointer       CPU of all threads, in % of one core, while XTest moves the pointer over the
                picture at 125 Hz for --pointer-s seconds, and the frames presented a second
  latency       from an XTest key press (after XSync) to the next presented frame, median
                and 90th percentile of the typed keys
  idle          CPU of the program plus the sound server on the menu and in a form
                (--idle-s seconds each), in % of one core, from --idle-settle-s seconds
                after the menu or the form is up (the program closes its sound output after
                a second of silence, and the server suspends its sink five seconds later)
CPU is read from /proc/PID/task/*/schedstat (nanoseconds, every thread); a thread that ends
during a window counts up to the last time it was seen (polled every 100 ms).
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

import bench_common
from bench_common import read_stamps, wait_for
from Xlib import X, XK, display as xdisplay
from Xlib.ext import xtest

here = os.path.dirname(os.path.abspath(__file__))
ap = argparse.ArgumentParser()
ap.add_argument("build", nargs="?", default=os.path.join(here, "..", "build"))
ap.add_argument("--runs", type=int, default=int(os.environ.get("RUNS", "11")))
ap.add_argument("--scales", default="2,1")
ap.add_argument("--sounds", default="pulse,none")
ap.add_argument("--programs", default="nixorapp,sdl-gpu,sdl-surface,x11")
ap.add_argument("--idle-s", type=float, default=float(os.environ.get("MEASURE_S", "10")))
ap.add_argument("--idle-settle-s", type=float, default=8.0)
ap.add_argument("--pointer-s", type=float, default=10.0)
ap.add_argument("--keys", type=int, default=40)
ap.add_argument("--markdown")
args = ap.parse_args()

build = os.path.abspath(args.build)
nixorapp = os.path.join(build, "nixorapp")
peer_sdl = os.path.join(build, "bench", "minimal_window")
peer_x11 = os.path.join(build, "bench", "x11_window")
probe = os.path.join(build, "bench", "libpresent_probe.so")
for f in (nixorapp, peer_sdl, peer_x11, probe):
    if not os.path.exists(f):
        sys.exit(f"present_figures: {f} is missing (build with -DNIXOR_BENCH=ON: make bench)")
title = os.path.join(here, "..", "assets", "NIXORAPP.OVL")

work = tempfile.mkdtemp(prefix="nixor-figures-")
children = []


def cleanup():
    bench_common.end_all(children, work)


def start_xvfb():
    return bench_common.start_xvfb(children)


def start_pulse():
    started = bench_common.start_pulse(work, children)
    if started is None:
        sys.exit("present_figures: the PulseAudio server did not start")
    return started


class Cpu:
    """CPU nanoseconds of every thread of a process, threads that end included up to their
    last sighting."""

    def __init__(self, pid):
        self.pid = pid
        self.seen = {}
        self.lock = threading.Lock()
        self.stop = False
        self.thread = threading.Thread(target=self._poll, daemon=True)
        self.thread.start()

    def _read(self):
        try:
            tids = os.listdir(f"/proc/{self.pid}/task")
        except OSError:
            return
        for tid in tids:
            try:
                with open(f"/proc/{self.pid}/task/{tid}/schedstat") as f:
                    ns = int(f.read().split()[0])
            except (OSError, ValueError, IndexError):
                continue
            with self.lock:
                self.seen[tid] = max(ns, self.seen.get(tid, 0))

    def _poll(self):
        while not self.stop:
            self._read()
            time.sleep(0.1)

    def total_ns(self):
        self._read()
        with self.lock:
            return sum(self.seen.values())

    def close(self):
        self.stop = True


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def argv_of(program, scale, stay):
    if program == "nixorapp":
        a = [nixorapp] + ([f"--scale={scale}"] if scale != 0 else [])
        return a if stay else a + ["--quit-after-first-frame"]
    if program in ("sdl-gpu", "sdl-surface"):
        a = [peer_sdl] + (["--surface"] if program == "sdl-surface" else [])
        a += [f"--scale={scale}"] if scale != 0 else []
        return a + (["--stay"] if stay else [])
    return [peer_x11] + (["--stay"] if stay else [])


def env_of(base, stamps, argv):
    """The probe goes into the SDL programs only; the X11 peer notes its frame itself (the
    probe would bring libSDL2 into it)."""
    e = dict(base)
    e["PRESENT_PROBE_FILE"] = stamps
    if argv[0] != peer_x11:
        e["LD_PRELOAD"] = probe
    return e


def startup(argv, env, runs):
    """Medians of `runs` starts, after one that warms the caches. The program is started
    through GNU time, whose small process it is forked from: the peak resident size the
    kernel keeps for a process includes what it shared with its parent before exec, which
    for a child of this script would be the script's own 17 MB. The runs are half a second
    apart: an X server that has just seen a client go takes tens of milliseconds more to
    serve the next one."""
    firsts, exits, peaks = [], [], []
    stamps = os.path.join(work, "startup.txt")
    rss = os.path.join(work, "maxrss.txt")
    for i in range(runs + 1):
        for f in (stamps, rss):
            if os.path.exists(f):
                os.remove(f)
        time.sleep(0.5)
        t0 = time.monotonic_ns()
        # env(1) sets the preload in the child only, not in GNU time.
        e = env_of(env, stamps, argv)
        preload = ["env", "LD_PRELOAD=" + e.pop("LD_PRELOAD")] if "LD_PRELOAD" in e else []
        p = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", rss] + preload + argv, cwd=work,
                           env=e, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        t1 = time.monotonic_ns()
        if p.returncode != 0:
            sys.exit(f"present_figures: {argv} ended with status {p.returncode}")
        s = read_stamps(stamps)
        if i == 0:
            continue
        firsts.append((s[0] - t0) / 1e6 if s else float("nan"))
        exits.append((t1 - t0) / 1e6)
        with open(rss) as f:
            peaks.append(int(f.read().split()[-1]))
    return statistics.median(firsts), statistics.median(exits), statistics.median(peaks)


def find_window(d, pid, name="NIXOR Application"):
    best = None
    for w in d.screen().root.query_tree().children:
        try:
            if w.get_wm_name() != name or w.get_attributes().map_state != X.IsViewable:
                continue
            prop = w.get_full_property(d.intern_atom("_NET_WM_PID"), X.AnyPropertyType)
            if prop is not None and prop.value[0] != pid:
                continue
            best = w
        except Exception:
            continue
    return best


def keycode(d, name):
    return d.keysym_to_keycode(XK.string_to_keysym(name))


def tap(d, code):
    xtest.fake_input(d, X.KeyPress, code)
    xtest.fake_input(d, X.KeyRelease, code)
    d.sync()


def session(program, argv, env, sound_pid, o):
    """One interactive run: steady RSS, idle, pointer, then typing (in a form for nixorapp)."""
    stamps = os.path.join(work, "session.txt")
    if os.path.exists(stamps):
        os.remove(stamps)
    p = subprocess.Popen(argv, cwd=work, env=env_of(env, stamps, argv), stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    children.append(p)
    d = xdisplay.Display(env["DISPLAY"])
    cpu = Cpu(p.pid)
    server = Cpu(sound_pid) if sound_pid else None
    r = {}
    try:
        if not wait_for(lambda: read_stamps(stamps), 10):
            raise RuntimeError(f"{program}: no frame")
        win = wait_for(lambda: find_window(d, p.pid), 5)
        if win is None:
            raise RuntimeError(f"{program}: no window")
        geo = win.get_geometry()
        pos = win.translate_coords(d.screen().root, 0, 0)
        left, top = -pos.x, -pos.y
        # The pointer over the window, the keyboard to it.
        xtest.fake_input(d, X.MotionNotify, x=left + geo.width // 2, y=top + geo.height - 4)
        win.set_input_focus(X.RevertToParent, X.CurrentTime)
        d.sync()
        time.sleep(1.0)
        r["steady_rss"] = rss_kib(p.pid)
        time.sleep(max(0.0, o.idle_settle_s - 1.0))

        def idle(seconds):
            c0, s0, t0 = cpu.total_ns(), server.total_ns() if server else 0, time.monotonic_ns()
            time.sleep(seconds)
            c1, s1, t1 = cpu.total_ns(), server.total_ns() if server else 0, time.monotonic_ns()
            return 100.0 * ((c1 - c0) + (s1 - s0)) / (t1 - t0), 100.0 * (s1 - s0) / (t1 - t0)

        r["idle_menu"], r["idle_menu_server"] = idle(o.idle_s)

        # The pointer at 125 Hz along a zigzag over the picture.
        before = len(read_stamps(stamps))
        c0, t0 = cpu.total_ns(), time.monotonic_ns()
        n = int(o.pointer_s * 125)
        for i in range(n):
            target = t0 + i * 8_000_000
            delay = (target - time.monotonic_ns()) / 1e9
            if delay > 0:
                time.sleep(delay)
            phase = (i % 250) / 250.0
            fx = phase * 2 if phase < 0.5 else 2 - phase * 2
            x = left + 20 + int(fx * (geo.width - 40))
            y = top + 20 + int(((i * 7) % 200) / 200.0 * (geo.height - 40))
            xtest.fake_input(d, X.MotionNotify, x=x, y=y)
            d.flush()
        d.sync()
        time.sleep(0.2)
        c1, t1 = cpu.total_ns(), time.monotonic_ns()
        r["pointer_cpu"] = 100.0 * (c1 - c0) / (t1 - t0)
        r["pointer_fps"] = (len(read_stamps(stamps)) - before) / ((t1 - t0) / 1e9)
        # Park the pointer on the border below the picture, where nothing reacts to it.
        xtest.fake_input(d, X.MotionNotify, x=left + geo.width // 2, y=top + geo.height - 2)
        d.sync()
        time.sleep(0.5)

        if program == "nixorapp":
            count = len(read_stamps(stamps))
            tap(d, keycode(d, "a"))  # the first entry's hot key opens its form
            wait_for(lambda: len(read_stamps(stamps)) > count, 5)
            time.sleep(max(1.5, o.idle_settle_s))
            r["idle_form"], r["idle_form_server"] = idle(o.idle_s)

        latencies = []
        letter, back = keycode(d, "x"), keycode(d, "BackSpace")
        c0, t0 = cpu.total_ns(), time.monotonic_ns()
        for i in range(o.keys):
            code = letter if i % 2 == 0 else back
            count = len(read_stamps(stamps))
            sent = time.monotonic_ns()
            xtest.fake_input(d, X.KeyPress, code)
            d.sync()
            got = wait_for(lambda: len(read_stamps(stamps)) > count, 1)
            if got:
                latencies.append((read_stamps(stamps)[count] - sent) / 1e6)
            xtest.fake_input(d, X.KeyRelease, code)
            d.sync()
            next_at = t0 + (i + 1) * 50_000_000
            time.sleep(max(0.0, (next_at - time.monotonic_ns()) / 1e9))
        c1 = cpu.total_ns()
        r["cpu_per_key_ms"] = (c1 - c0) / 1e6 / o.keys
        r["latency_median"] = statistics.median(latencies) if latencies else float("nan")
        r["latency_p90"] = (statistics.quantiles(latencies, n=10)[-1]
                            if len(latencies) >= 10 else float("nan"))
        r["threads"] = len(os.listdir(f"/proc/{p.pid}/task"))
    finally:
        cpu.close()
        if server:
            server.close()
        if p.poll() is None:
            p.send_signal(signal.SIGTERM)
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
        d.close()
    return r


def main():
    disp = start_xvfb()
    base = dict(os.environ, DISPLAY=disp)
    for k in ("WAYLAND_DISPLAY", "SDL_AUDIODRIVER", "SDL_VIDEODRIVER", "SDL_RENDER_DRIVER",
              "SDL_FRAMEBUFFER_ACCELERATION", "PULSE_SERVER"):
        base.pop(k, None)
    if os.path.exists(title):
        shutil.copy(title, work)
    sounds = [s for s in args.sounds.split(",") if s]
    pulse_pid, pulse_server = None, None
    if "pulse" in sounds:
        pulse, pulse_server = start_pulse()
        pulse_pid = pulse.pid
    # No sound device: no server to reach and no sound card (this machine has none).
    nosound_home = os.path.join(work, "nosound")
    os.makedirs(nosound_home, exist_ok=True)

    configs = []
    scales = [int(s) for s in args.scales.split(",") if s]
    programs = [p for p in args.programs.split(",") if p]
    for scale in scales:
        for program in programs:
            if program == "nixorapp":
                for sound in sounds:
                    configs.append((scale, program, sound))
            elif program != "x11" or scale == scales[0]:
                configs.append((scale, program, "-"))

    rows = []
    for scale, program, sound in configs:
        env = dict(base)
        sound_pid = None
        if sound == "pulse":
            env["PULSE_SERVER"] = pulse_server
            sound_pid = pulse_pid
        elif sound == "none":
            env["PULSE_SERVER"] = "unix:" + os.path.join(nosound_home, "no-server")
            env["XDG_RUNTIME_DIR"] = nosound_home
        label = program + (f" ({sound})" if sound != "-" else "")
        shown_scale = "640x350" if program == "x11" else str(scale)
        f, e, peak = startup(argv_of(program, scale, False), env, args.runs)
        s = session(program, argv_of(program, scale, True), env, sound_pid, args)
        row = dict(label=label, scale=shown_scale, first=f, exit=e, peak=peak, **s)
        rows.append(row)
        print(f"{label:22} scale {shown_scale:7} first {f:6.1f} ms  exit {e:6.1f} ms  "
              f"peak {peak / 1024:6.1f} MiB  steady {s['steady_rss'] / 1024:6.1f} MiB  "
              f"key {s['cpu_per_key_ms']:6.2f} ms  pointer {s['pointer_cpu']:6.1f} % "
              f"({s['pointer_fps']:5.1f} fps)  latency {s['latency_median']:5.1f} ms "
              f"(p90 {s['latency_p90']:5.1f})  idle menu {s['idle_menu']:6.3f} % "
              f"(server {s['idle_menu_server']:.3f})"
              + (f"  form {s['idle_form']:6.3f} % (server {s['idle_form_server']:.3f})"
                 if "idle_form" in s else ""), flush=True)

    # Ratios against the GPU peer at the same scale.
    for scale in scales:
        peer = next((r for r in rows if r["label"] == "sdl-gpu" and r["scale"] == str(scale)), None)
        if peer is None:
            continue
        for r in rows:
            if r["label"].startswith("nixorapp") and r["scale"] == str(scale):
                print(f"scale {scale}: {r['label']} first frame {r['first'] / peer['first']:.2f} x "
                      f"the bare SDL2 GPU peer")

    if args.markdown:
        with open(args.markdown, "w") as out:
            out.write("| Program | Scale | First frame | Exit | Peak RSS | Steady RSS | CPU per key |"
                      " Pointer 125 Hz | Key to frame (median / p90) | Idle menu (server) |"
                      " Idle form (server) |\n")
            out.write("|---|---|---|---|---|---|---|---|---|---|---|\n")
            for r in rows:
                form = (f"{r['idle_form']:.3f} % ({r['idle_form_server']:.3f})"
                        if "idle_form" in r else "—")
                out.write(f"| {r['label']} | {r['scale']} | {r['first']:.1f} ms | {r['exit']:.1f} ms |"
                          f" {r['peak'] / 1024:.1f} MiB | {r['steady_rss'] / 1024:.1f} MiB |"
                          f" {r['cpu_per_key_ms']:.2f} ms | {r['pointer_cpu']:.1f} %"
                          f" ({r['pointer_fps']:.0f} fps) | {r['latency_median']:.1f} /"
                          f" {r['latency_p90']:.1f} ms | {r['idle_menu']:.3f} %"
                          f" ({r['idle_menu_server']:.3f}) | {form} |\n")


try:
    main()
finally:
    cleanup()
