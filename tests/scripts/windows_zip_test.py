#!/usr/bin/env python3
"""The Windows zip as a user unpacks it: one folder, the files README.txt lists and no
other, README.txt and LICENSE.txt with CR LF line ends (Notepad before Windows 10 1809 shows
LF-only text as one line), the advice to unpack before running, and every entry with the
commit's time and fixed permissions (the same bytes from every build).

    windows_zip_test.py ZIP SOURCE_DIR

Prints one line per fault and exits 1 when there is one.
"""

import os
import re
import subprocess
import sys
import time
import zipfile

faults = []


def fault(text):
    faults.append(text)
    print(f"windows zip: {text}", file=sys.stderr)


def readme_files(readme):
    """The names in README.txt's "Files" section: the first word of each indented line."""
    m = re.search(r"\r\nFiles\r\n-+\r\n((?:  \S.*\r\n)+)", readme)
    if not m:
        fault('README.txt has no "Files" section of indented lines')
        return []
    return [line.split()[0] for line in m.group(1).splitlines()]


def line_end_faults(name, data):
    bare_lf = len(re.findall(rb"(?<!\r)\n", data))
    bare_cr = len(re.findall(rb"\r(?!\n)", data))
    if bare_lf or bare_cr or not data.endswith(b"\r\n"):
        fault(f"{name}: not CR LF throughout ({bare_lf} bare LF, {bare_cr} bare CR, "
              f"last bytes {data[-2:]!r})")


def commit_time(source_dir):
    if os.environ.get("SOURCE_DATE_EPOCH"):
        return int(os.environ["SOURCE_DATE_EPOCH"])
    try:
        out = subprocess.run(["git", "-C", source_dir, "log", "-1", "--format=%ct"],
                             capture_output=True, text=True, check=True).stdout.strip()
        return int(out)
    except (OSError, subprocess.CalledProcessError, ValueError):
        return None


def main(zip_path, source_dir):
    with zipfile.ZipFile(zip_path) as z:
        infos = z.infolist()
        names = [i.filename for i in infos]
        folders = {n.split("/", 1)[0] for n in names}
        expected_folder = os.path.basename(zip_path).removesuffix(".zip")
        if folders != {expected_folder} or any(n.count("/") != 1 for n in names):
            fault(f"the entries are not all files in one folder {expected_folder}/: {names}")
        files = [n.split("/", 1)[-1] for n in names]
        if files != sorted(files):
            fault(f"the entries are not in the order of their names: {files}")

        by_name = dict(zip(files, infos))
        if "README.txt" not in by_name:
            fault("no README.txt")
            return
        readme_bytes = z.read(by_name["README.txt"])
        line_end_faults("README.txt", readme_bytes)
        if "LICENSE.txt" in by_name:
            line_end_faults("LICENSE.txt", z.read(by_name["LICENSE.txt"]))
        elif os.path.exists(os.path.join(source_dir, "LICENSE")):
            fault("no LICENSE.txt, though the source has a LICENSE")
        readme = readme_bytes.decode("utf-8")

        listed = readme_files(readme)
        if sorted(listed) != sorted(files):
            fault(f"README.txt lists {sorted(listed)}, the zip holds {sorted(files)}")
        for needed in ("nixorapp.exe", "nixorapp-read.exe", "NIXORAPP.OVL"):
            if needed not in files:
                fault(f"no {needed}")
        if not re.search(r"Unpack the zip before\s+running", readme):
            fault("README.txt does not say to unpack the zip before running the program")
        if "~/" in readme:
            fault("README.txt names a Linux folder (~/)")

        epoch = commit_time(source_dir)
        # A zip's times count seconds in twos.
        want_time = None if epoch is None else tuple(time.gmtime(epoch - epoch % 2)[:6])
        for name, info in by_name.items():
            mode = info.external_attr >> 16
            want = 0o100755 if name.endswith(".exe") else 0o100644
            if mode != want:
                fault(f"{name}: mode {mode:o}, not {want:o}")
            if info.extra or info.comment:
                fault(f"{name}: has an extra field or a comment (owner, times of the build machine)")
            if want_time is not None and info.date_time != want_time:
                fault(f"{name}: time {info.date_time}, not the commit's {want_time}")
    print(f"windows zip: {len(files)} files checked against README.txt")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: windows_zip_test.py ZIP SOURCE_DIR")
    main(sys.argv[1], sys.argv[2])
    sys.exit(1 if faults else 0)
