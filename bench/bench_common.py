"""What the figure scripts of bench/ share: the presented-frame stamps the probe notes, and a
wait for a condition."""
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
