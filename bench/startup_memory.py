#!/usr/bin/env python3
"""Start-up time to the first presented menu frame, and peak memory, of the real program
against the minimal SDL2 program in bench/peer, side by side in one run under Xvfb.

usage: bench/startup_memory.py [BUILD_DIR] [RUNS]

Both programs are started alternately RUNS times (default 15); each run ends right after
its first presented frame (the real program through --quit-after-first-frame, the peer by
itself). Wall time is from fork to exit, peak RSS from the kernel's rusage. With the probe
library built (BUILD_DIR/bench/libpresent_probe.so), both are also timed from fork to their
first SDL_RenderPresent, the menu frame itself: the time to exit adds the shutdown, and the
program's shutdown closes a sound device that the peer never opens. Prints the medians and
the ratios."""
import os
import statistics
import subprocess
import sys
import tempfile
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build"
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
program = os.path.abspath(os.path.join(build, "nixorapp"))
peer = os.path.abspath(os.path.join(build, "bench", "minimal_window"))
probe = os.path.abspath(os.path.join(build, "bench", "libpresent_probe.so"))
have_probe = os.path.exists(probe)

rfd, wfd = os.pipe()
xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(wfd), "-screen", "0", "1280x1024x24",
                         "-nolisten", "tcp"], pass_fds=[wfd],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
os.close(wfd)
display = ":" + os.read(rfd, 16).decode().strip()
# The sound driver can be chosen (SDL_AUDIODRIVER=nosuch leaves the program without sound,
# which shows what opening the sound device costs at start-up).
env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
env.pop("WAYLAND_DISPLAY", None)


def measure(argv, cwd):
    run_env = dict(env)
    stamps = os.path.join(cwd, "presents.txt")
    if have_probe:
        run_env["LD_PRELOAD"] = probe
        run_env["PRESENT_PROBE_FILE"] = stamps
        if os.path.exists(stamps):
            os.remove(stamps)
    start_ns = time.monotonic_ns()
    proc = subprocess.Popen(argv, cwd=cwd, env=run_env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    elapsed = (time.monotonic_ns() - start_ns) / 1e6
    if status != 0:
        sys.exit(f"{argv[0]} failed with status {status}")
    to_frame = None
    if have_probe and os.path.exists(stamps):
        with open(stamps) as f:
            to_frame = (int(f.read().split()[0]) - start_ns) / 1e6
    return elapsed, usage.ru_maxrss, to_frame


try:
    with tempfile.TemporaryDirectory() as cwd:
        title = os.path.join(os.path.dirname(__file__), "..", "assets", "NIXORAPP.OVL")
        if os.path.exists(title):
            subprocess.run(["cp", title, cwd], check=True)
        results = {"nixorapp": [], "minimal": []}
        measure([peer], cwd)  # warm the caches of both
        measure([program, "--quit-after-first-frame"], cwd)
        for _ in range(runs):
            results["minimal"].append(measure([peer], cwd))
            results["nixorapp"].append(measure([program, "--quit-after-first-frame"], cwd))
finally:
    xvfb.terminate()
    xvfb.wait()

t_prog = statistics.median(r[0] for r in results["nixorapp"])
t_peer = statistics.median(r[0] for r in results["minimal"])
m_prog = statistics.median(r[1] for r in results["nixorapp"])
m_peer = statistics.median(r[1] for r in results["minimal"])
if have_probe:
    f_prog = statistics.median(r[2] for r in results["nixorapp"])
    f_peer = statistics.median(r[2] for r in results["minimal"])
    print(f"start-up to the presented menu frame: nixorapp {f_prog:.1f} ms, minimal SDL2 program"
          f" {f_peer:.1f} ms, ratio {f_prog / f_peer:.2f}")
print(f"start-up to exit after the first frame: nixorapp {t_prog:.1f} ms, minimal SDL2 program"
      f" {t_peer:.1f} ms, ratio {t_prog / t_peer:.2f}")
print(f"peak RSS: nixorapp {m_prog} KiB, minimal SDL2 program {m_peer} KiB,"
      f" ratio {m_prog / m_peer:.2f}")
