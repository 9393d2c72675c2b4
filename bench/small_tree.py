#!/usr/bin/env python3
"""Makes the tree the first-mirror and cross-file-system benchmarks copy:
FILES files of 0 to 4 KiB spread over DIRS directories (ten groups of
DIRS / 10, "g<k>/d<n>"), and BIG files of BIG_MB MiB each, one in each of
the first BIG directories. Sizes and contents are the same on every run
(seeded).

  small_tree.py ROOT FILES DIRS [BIG BIG_MB]
"""
import os
import random
import sys


def main():
    root, files, dirs = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    big = int(sys.argv[4]) if len(sys.argv) > 4 else 0
    big_mb = int(sys.argv[5]) if len(sys.argv) > 5 else 10
    rng = random.Random(135)
    pool = os.urandom(1 << 16)
    groups = 10
    paths = []
    for n in range(dirs):
        path = os.path.join(root, "g%d" % (n % groups), "d%04d" % n)
        os.makedirs(path, exist_ok=True)
        paths.append(path)
    for i in range(files):
        size = rng.randint(0, 4096)
        start = rng.randrange(0, len(pool) - 4096)
        with open(os.path.join(paths[i % dirs], "f%06d.bin" % i), "wb") as out:
            out.write(pool[start:start + size])
    chunk = os.urandom(1 << 20)
    for i in range(big):
        with open(os.path.join(paths[i % dirs], "big%03d.bin" % i), "wb") as out:
            for k in range(big_mb):
                out.write(bytes([i & 0xFF, k & 0xFF]) + chunk[2:])


if __name__ == "__main__":
    main()
