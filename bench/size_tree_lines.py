#!/usr/bin/env python3
"""The tree of a native disk space report (.qrp, version 3) as sorted lines,
one per directory, file and owner, for comparing the trees of two runs:

    D <path> dirs=<TotalDirs> lfiles=<FileCount> files=<TotalFiles> space=<TotalSpace> actions attrs owner ctime mtime
    F <path>/<name> <size> <attrs> <owner> <ctime> <mtime> <atime>
    U <owner> <files> <space>

Owners are given by name and tree ids are left out: both follow the order in
which a run met the entries, which differs between runs with many scanner
threads. So are the directories' last-access times: reading a directory (an
earlier run) may change them. Usage: size_tree_lines.py REPORT.qrp > LINES
"""
import sys


def main(path):
    with open(path, encoding="utf-8", errors="surrogateescape") as report:
        lines = report.read().split("\n")
    at = lines.index("SOU") + 1
    owners = {}
    out = []
    while lines[at] != "EOU":
        uid, files, space, name = lines[at].split(" ", 3)
        owners[uid] = name
        out.append("U %s %s %s" % (name, files, space))
        at += 1
    at += 1
    if lines[at] != "T ROOT":
        sys.exit("%s: no tree after the owners" % path)
    # Each open node: its path and how many of its items are still to read.
    stack = []

    def open_node(name):
        nonlocal at
        parent = stack[-1][0] if stack else None
        node_path = "" if parent is None else (parent.rstrip("/") + "/" + name if parent else name)
        numbers = lines[at + 1].split(" ")
        count = int(lines[at + 2])
        tree_id, dirs, lfiles, files, space, actions, attrs, uid, c, m, a = numbers
        out.append("D %s dirs=%s lfiles=%s files=%s space=%s %s %s %s %s %s"
                   % (node_path or "ROOT", dirs, lfiles, files, space, actions, attrs, owners.get(uid, uid), c, m))
        stack.append([node_path, count])
        at += 3

    open_node("ROOT")
    while stack:
        if stack[-1][1] == 0:
            stack.pop()
            continue
        stack[-1][1] -= 1
        line = lines[at]
        if line.startswith("T "):
            open_node(line[2:])
            continue
        size, attrs, uid, c, m, a, name = line.split(" ", 6)
        out.append("F %s/%s %s %s %s %s %s %s" % (stack[-1][0].rstrip("/"), name, size, attrs,
                                                   owners.get(uid, uid), c, m, a))
        at += 1
    out.sort()
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
