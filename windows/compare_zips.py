#!/usr/bin/env python3
"""Compares two builds of the Windows zip and says what differs between them:

    compare_zips.py ZIP_A ZIP_B [--no-path PATH]...

the entries (names, order, times, permissions, extra fields), the bytes of each file, and for
an .exe the fields of its PE header that differ and the texts found in only one of the two;
and, in each .exe, every PATH given (the build's folders, the source's, the deps cache, the
home folder), which a build that is to give the same bytes anywhere must not name. Exits 0
when the zips are the same bytes and no PATH is found.
"""

import re
import struct
import sys
import zipfile

# The PE header's fields that a link writes from the machine or the clock: (offset from
# the "PE\0\0" signature, size, name).
PE_FIELDS = [(8, 4, "TimeDateStamp (the link's time)"),
             (24 + 64, 4, "CheckSum (over the whole file)")]


def pe_fields(data):
    if len(data) < 0x40 or data[:2] != b"MZ":
        return {}
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        return {}
    return {name: data[pe + off:pe + off + size].hex() for off, size, name in PE_FIELDS}


def texts(data):
    return set(re.findall(rb"[\x20-\x7e]{8,}", data))


def header(info):
    return {"time": info.date_time, "mode": oct(info.external_attr >> 16),
            "system": info.create_system, "extra": info.extra.hex(),
            "compressed size": info.compress_size, "method": info.compress_type}


def compare(a_path, b_path, no_paths):
    notes = []
    with open(a_path, "rb") as f:
        a_bytes = f.read()
    with open(b_path, "rb") as f:
        b_bytes = f.read()
    with zipfile.ZipFile(a_path) as a, zipfile.ZipFile(b_path) as b:
        a_names = [i.filename for i in a.infolist()]
        b_names = [i.filename for i in b.infolist()]
        if a_names != b_names:
            notes.append(f"entries: {a_names} against {b_names}")
        for name in [n for n in a_names if n in b_names]:
            ha, hb = header(a.getinfo(name)), header(b.getinfo(name))
            for key in ha:
                if ha[key] != hb[key]:
                    notes.append(f"{name}: {key} {ha[key]} against {hb[key]}")
            da, db = a.read(name), b.read(name)
            if da != db:
                offsets = [i for i in range(min(len(da), len(db))) if da[i] != db[i]]
                notes.append(f"{name}: {len(offsets)} bytes differ (sizes {len(da)}, {len(db)}), "
                             f"first at {[hex(o) for o in offsets[:8]]}")
                fa, fb = pe_fields(da), pe_fields(db)
                for field in fa:
                    if fa[field] != fb.get(field):
                        notes.append(f"{name}: PE {field}: {fa[field]} against {fb.get(field)}")
                ta, tb = texts(da), texts(db)
                for t in sorted(ta - tb)[:10]:
                    notes.append(f"{name}: only in the first: {t.decode()!r}")
                for t in sorted(tb - ta)[:10]:
                    notes.append(f"{name}: only in the second: {t.decode()!r}")
        for zip_file, label in ((a, "first"), (b, "second")):
            for name in zip_file.namelist():
                data = zip_file.read(name)
                for path in no_paths:
                    if path and path.encode() in data:
                        notes.append(f"{name} ({label}): names the folder {path}")
    if a_bytes != b_bytes and not notes:
        notes.append("the zips' own bytes differ (order, headers or compression)")
    return notes


def main(argv):
    args = argv[1:]
    no_paths = []
    while "--no-path" in args:
        i = args.index("--no-path")
        no_paths.append(args[i + 1])
        del args[i:i + 2]
    if len(args) != 2:
        sys.exit("usage: compare_zips.py ZIP_A ZIP_B [--no-path PATH]...")
    notes = compare(args[0], args[1], no_paths)
    for note in notes:
        print(f"  {note}")
    return 1 if notes else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
