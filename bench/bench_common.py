"""What the figure scripts of bench/ share: the presented-frame stamps the probe notes, a
wait for a condition, a virtual X server and a PulseAudio server of their own, and the
clean-up of what they started."""
import os
import shutil
import subprocess
import time


def read_stamps(path):
    """The monotonic stamps (ns) of the frames noted so far in `path`; [] before the first."""
    try:
        with open(path) as f:
            return [int(x) for x in f.read().split()]
    except OSError:
        return []


def wait_for(cond, timeout_s, step_s=0.01):
    """cond()'s first true value within timeout_s, asked every step_s; None when none came."""
    end = time.monotonic() + timeout_s
    while time.monotonic() < end:
        v = cond()
        if v:
            return v
        time.sleep(step_s)
    return None


def start_pulse(work, children):
    """A PulseAudio server of our own: a null sink, the native protocol on a socket in `work`,
    and the idle suspension that every desktop's default configuration loads. The process is
    added to `children`; answers it and its server address, or None when it did not start."""
    home = os.path.join(work, "pulse")
    os.makedirs(home, exist_ok=True)
    sock = os.path.join(home, "native")
    env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=home)
    env.pop("DISPLAY", None)
    p = subprocess.Popen(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                          "--log-target=stderr", "-L", "module-null-sink sink_name=bench",
                          "-L", f"module-native-protocol-unix auth-anonymous=1 socket={sock}",
                          "-L", "module-suspend-on-idle"],
                         env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    children.append(p)
    server = f"unix:{sock}"
    ok = wait_for(lambda: subprocess.run(["pactl", "info"], env=dict(env, PULSE_SERVER=server),
                                         stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL).returncode == 0, 5.0, 0.05)
    return (p, server) if ok else None


def start_xvfb(children):
    """A 1280 x 1024 virtual X server on a display it chooses itself; answers the display."""
    rfd, wfd = os.pipe()
    p = subprocess.Popen(["Xvfb", "-displayfd", str(wfd), "-screen", "0", "1280x1024x24",
                          "-nolisten", "tcp"], pass_fds=[wfd],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    children.append(p)
    os.close(wfd)
    return ":" + os.read(rfd, 16).decode().strip()


def end_all(children, work):
    """Kills what the script started and still runs, and removes its work folder."""
    for c in children:
        if c.poll() is None:
            c.kill()
            c.wait()
    shutil.rmtree(work, ignore_errors=True)
