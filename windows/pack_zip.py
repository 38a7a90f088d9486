#!/usr/bin/env python3
"""Packs the Windows zip so that two builds of one commit give the same bytes.

    pack_zip.py ZIP FOLDER SOURCE_DIR NAME=PATH...
    pack_zip.py --time SOURCE_DIR       prints the entries' time, in seconds since 1970

Each NAME=PATH becomes FOLDER/NAME in ZIP. What a zip tool would take from the build
machine is fixed instead: the entries in the order of their names, every entry's time the
commit's time (SOURCE_DATE_EPOCH when set, else the last commit's time in SOURCE_DIR's git
history, else the date of debian/changelog's latest entry), the permissions 0644, 0755 for
an .exe, and no owner, no extra field and no comment. A .txt file gets CR LF line ends:
Notepad before Windows 10 1809 shows a file with LF alone as one line.

ZIP is written only when its bytes change, so that a build with nothing new leaves it as it
was, and through a temporary file, so that an interrupted build leaves no half zip.
"""

import email.utils
import io
import os
import re
import subprocess
import sys
import time
import zipfile

# The zip format's times start in 1980 and have no time zone; they are given in UTC, as
# SOURCE_DATE_EPOCH is.
EARLIEST_ZIP_TIME = (1980, 1, 1, 0, 0, 0)


def source_date_epoch(source_dir):
    value = os.environ.get("SOURCE_DATE_EPOCH", "").strip()
    if value:
        if not value.isdigit():
            sys.exit(f"pack_zip: SOURCE_DATE_EPOCH is not a number of seconds: {value!r}")
        return int(value)
    # Only the source's own history: a source tarball unpacked inside another repository
    # (a home folder kept in git) must not take that one's time.
    try:
        git = ["git", "-C", source_dir]
        top = subprocess.run(git + ["rev-parse", "--show-toplevel"],
                             capture_output=True, text=True, check=True).stdout.strip()
        if os.path.realpath(top) == os.path.realpath(source_dir):
            out = subprocess.run(git + ["log", "-1", "--format=%ct"],
                                 capture_output=True, text=True, check=True).stdout.strip()
            if out.isdigit():
                return int(out)
    except (OSError, subprocess.CalledProcessError):
        pass
    # A source tarball has no git history; the Debian changelog dates its release.
    changelog = os.path.join(source_dir, "debian", "changelog")
    if os.path.exists(changelog):
        with open(changelog, encoding="utf-8") as f:
            for line in f:
                m = re.match(r"^ -- .*?>  (.+)$", line)
                if m:
                    return int(email.utils.parsedate_to_datetime(m.group(1)).timestamp())
    sys.exit("pack_zip: no time for the entries: set SOURCE_DATE_EPOCH "
             "(the source has no git history and no debian/changelog)")


def zip_time(epoch):
    return max(EARLIEST_ZIP_TIME, tuple(time.gmtime(epoch)[:6]))


def with_crlf(data):
    return re.sub(rb"\r*\n", b"\r\n", data)


def pack(folder, entries, epoch):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as z:
        for name, path in sorted(entries):
            with open(path, "rb") as f:
                data = f.read()
            if name.endswith(".txt"):
                data = with_crlf(data)
            info = zipfile.ZipInfo(f"{folder}/{name}", date_time=zip_time(epoch))
            info.create_system = 3  # Unix, so that the permissions below are read
            mode = 0o755 if name.endswith(".exe") else 0o644
            info.external_attr = (0o100000 | mode) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data, compresslevel=9)
    return out.getvalue()


def main(argv):
    if len(argv) == 3 and argv[1] == "--time":
        print(source_date_epoch(argv[2]))
        return
    if len(argv) < 5:
        sys.exit("usage: pack_zip.py ZIP FOLDER SOURCE_DIR NAME=PATH... | --time SOURCE_DIR")
    zip_path, folder, source_dir = argv[1:4]
    entries = []
    for arg in argv[4:]:
        name, sep, path = arg.partition("=")
        if not sep or not name or not path:
            sys.exit(f"pack_zip: not NAME=PATH: {arg!r}")
        entries.append((name, path))
    data = pack(folder, entries, source_date_epoch(source_dir))
    try:
        with open(zip_path, "rb") as f:
            if f.read() == data:
                return
    except FileNotFoundError:
        pass
    tmp = f"{zip_path}.tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, zip_path)


if __name__ == "__main__":
    main(sys.argv)
