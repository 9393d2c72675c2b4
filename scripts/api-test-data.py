#!/usr/bin/env python3
"""Makes the data set of `harbrook -server_api_tests` and checks it.

The set: 381 files with 5585685 bytes in all; 32 of them are BMP files with
491458 bytes; a duplicate search finds 5 duplicate files with 40448 bytes
(two contents: one of 8192 bytes four times, one of 7936 bytes three times;
every other file is unique). The content is the same on every run.

Usage: api-test-data.py [--dir DIR]
DIR defaults to $HARBROOK_STATE_DIR/api_tests/data (/var/lib/harbrook when
the variable is unset), which is what the test command reads by default.
A directory that already holds the set is checked and kept; one that holds
anything else is refused. Exit code 0 when the set is there and correct.
"""

import argparse
import hashlib
import os
import random
import struct
import sys

TOTAL_FILES = 381
TOTAL_BYTES = 5585685
BMP_FILES = 32
BMP_BYTES = 491458
DUP_FILES = 5
DUP_BYTES = 40448
# (size, copies) of the duplicated contents.
DUP_GROUPS = [(8192, 4), (7936, 3)]
SUBDIRS = ["docs", "docs/reports", "images", "images/scans", "media", "misc", "archive", "archive/old"]
OTHER_EXTENSIONS = ["txt", "doc", "csv", "log", "xml", "pdf", "jpg", "zip"]


def default_dir():
    state = os.environ.get("HARBROOK_STATE_DIR") or "/var/lib/harbrook"
    return os.path.join(state, "api_tests", "data")


def sizes_summing_to(rng, count, total, low, high):
    """count sizes between low and high (the last one adjusted) adding up to total."""
    sizes = [rng.randint(low, high) for _ in range(count - 1)]
    rest = total - sum(sizes)
    while rest < low or rest > high:
        i = rng.randrange(count - 1)
        step = 1 if rest < low else -1
        if low <= sizes[i] - step <= high:
            sizes[i] -= step
            rest += step
    sizes.append(rest)
    return sizes


def unique_content(number, size, rng):
    head = ("harbrook api test file %06d\n" % number).encode()
    return (head + rng.randbytes(max(0, size - len(head))))[:size]


def bmp_content(number, size, rng):
    # A BITMAPFILEHEADER and BITMAPINFOHEADER, then pixel bytes.
    header = b"BM" + struct.pack("<IHHI", size, 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, number + 1, 1, 1, 24, 0, size - 54, 2835, 2835, 0, 0)
    body = unique_content(number, size - 54, rng)
    return (header + info + body)[:size]


def plan():
    """The files of the set: (relative path, content)."""
    rng = random.Random(20261218)
    files = []
    number = 0
    for i, size in enumerate(sizes_summing_to(rng, BMP_FILES, BMP_BYTES, 2048, 28672)):
        directory = "images/scans" if i % 3 == 0 else "images"
        files.append(("%s/picture_%03d.bmp" % (directory, i), bmp_content(number, size, rng)))
        number += 1
    for group, (size, copies) in enumerate(DUP_GROUPS):
        content = unique_content(900000 + group, size, rng)
        for copy in range(copies):
            directory = SUBDIRS[(group * 3 + copy) % len(SUBDIRS)]
            files.append(("%s/shared_%d_copy_%d.dat" % (directory, group, copy), content))
    others = TOTAL_FILES - BMP_FILES - sum(c for _, c in DUP_GROUPS)
    other_bytes = TOTAL_BYTES - BMP_BYTES - sum(s * c for s, c in DUP_GROUPS)
    for i, size in enumerate(sizes_summing_to(rng, others, other_bytes, 64, 29000)):
        directory = SUBDIRS[i % len(SUBDIRS)]
        extension = OTHER_EXTENSIONS[i % len(OTHER_EXTENSIONS)]
        files.append(("%s/file_%03d.%s" % (directory, i, extension), unique_content(number, size, rng)))
        number += 1
    return files


def check(root):
    """The totals of the directory as the tests count them; a list of faults."""
    count = total = bmp_count = bmp_total = 0
    by_digest = {}
    for directory, _, names in os.walk(root):
        for name in names:
            path = os.path.join(directory, name)
            size = os.path.getsize(path)
            count += 1
            total += size
            if name.lower().endswith(".bmp"):
                bmp_count += 1
                bmp_total += size
            with open(path, "rb") as f:
                digest = hashlib.sha256(f.read()).hexdigest()
            by_digest.setdefault((size, digest), []).append(path)
    dup_count = sum(len(paths) - 1 for paths in by_digest.values())
    dup_total = sum((len(paths) - 1) * size for (size, _), paths in by_digest.items())
    faults = []
    for what, actual, expected in [
        ("files", count, TOTAL_FILES),
        ("bytes", total, TOTAL_BYTES),
        ("BMP files", bmp_count, BMP_FILES),
        ("BMP bytes", bmp_total, BMP_BYTES),
        ("duplicate files", dup_count, DUP_FILES),
        ("duplicate bytes", dup_total, DUP_BYTES),
    ]:
        if actual != expected:
            faults.append("%s: expected %d, found %d" % (what, expected, actual))
    return faults


def main():
    parser = argparse.ArgumentParser(description="Makes the data set of harbrook -server_api_tests.")
    parser.add_argument("--dir", default=default_dir(), help="directory of the set (default: %(default)s)")
    root = os.path.abspath(parser.parse_args().dir)
    if os.path.isdir(root) and os.listdir(root):
        faults = check(root)
        if faults:
            print("%s holds something else than the API test data set: %s" % (root, "; ".join(faults)),
                  file=sys.stderr)
            return 1
        print("API test data set present - %s" % root)
        return 0
    for relative, content in plan():
        path = os.path.join(root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(content)
    faults = check(root)
    if faults:
        print("The generated data set is wrong: %s" % "; ".join(faults), file=sys.stderr)
        return 1
    print("API test data set written - %s" % root)
    return 0


if __name__ == "__main__":
    sys.exit(main())
