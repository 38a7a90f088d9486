#!/usr/bin/env python3
"""Start-up time to the first presented menu frame, and peak memory, of the real program
against the minimal SDL2 program in bench/peer, side by side in one run under Xvfb.

usage: bench/startup_memory.py [BUILD_DIR] [RUNS]

Both programs are started alternately RUNS times (default 15); each run ends right after
its first presented frame (the real program through --quit-after-first-frame, the peer by
itself). Wall time is from fork to exit, peak RSS from the kernel's rusage. Prints the
medians and the ratios."""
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

rfd, wfd = os.pipe()
xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(wfd), "-screen", "0", "1280x1024x24",
                         "-nolisten", "tcp"], pass_fds=[wfd],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
os.close(wfd)
display = ":" + os.read(rfd, 16).decode().strip()
env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
env.pop("WAYLAND_DISPLAY", None)


def measure(argv, cwd):
    start = time.perf_counter()
    proc = subprocess.Popen(argv, cwd=cwd, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    elapsed = time.perf_counter() - start
    if status != 0:
        sys.exit(f"{argv[0]} failed with status {status}")
    return elapsed * 1000.0, usage.ru_maxrss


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
print(f"start-up to first frame: nixorapp {t_prog:.1f} ms, minimal SDL2 program {t_peer:.1f} ms,"
      f" ratio {t_prog / t_peer:.2f}")
print(f"peak RSS: nixorapp {m_prog} KiB, minimal SDL2 program {m_peer} KiB,"
      f" ratio {m_prog / m_peer:.2f}")
