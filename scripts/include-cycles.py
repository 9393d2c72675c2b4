#!/usr/bin/env python3
"""Include cycles between the source folders.

Usage: scripts/include-cycles.py [ROOT [FOLDER]]

Each subfolder of a top source folder (libbase/fs, guiviews/size ...) is a
node; an edge A -> B stands for a file of A that includes a header of B (the
header found by its path below the top folders, the including file's own top
folder first). Prints each group of two or more folders that include each
other round a cycle (its size, then its folders), largest first; with FOLDER,
the edges inside the group that holds it."""
import os, re, sys, collections
root = sys.argv[1] if len(sys.argv) > 1 else '.'
tops = ['libbase', 'libhbkl', 'libhbk', 'libhbki', 'textextract', 'hbkserver', 'cli', 'guiwidgets', 'guiviews', 'guiclient']
inc = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
# Where a header "sub/X.h" lives: the first top folder (in the include order
# of a file's own top folder first, then the others) that has it.
have = {}
for t in tops:
    for d, _, fs in os.walk(os.path.join(root, t)):
        for f in fs:
            rel = os.path.relpath(os.path.join(d, f), os.path.join(root, t))
            have.setdefault(rel, []).append(t)
edges = collections.defaultdict(set)
for t in tops:
    for d, _, fs in os.walk(os.path.join(root, t)):
        for f in fs:
            if not f.endswith(('.h', '.cpp')):
                continue
            src = os.path.join(d, f)
            rel = os.path.relpath(src, os.path.join(root, t))
            a = t + '/' + (rel.split('/')[0] if '/' in rel else '.')
            for line in open(src, errors='replace'):
                m = inc.match(line)
                if not m:
                    continue
                h = m.group(1)
                owners = have.get(h)
                if not owners:
                    continue
                o = t if t in owners else owners[0]
                b = o + '/' + (h.split('/')[0] if '/' in h else '.')
                if a != b:
                    edges[a].add(b)
# Tarjan
index = {}; low = {}; stack = []; on = set(); comps = []; n = [0]
sys.setrecursionlimit(10000)
def sc(v):
    index[v] = low[v] = n[0]; n[0] += 1; stack.append(v); on.add(v)
    for w in edges.get(v, ()):
        if w not in index:
            sc(w); low[v] = min(low[v], low[w])
        elif w in on:
            low[v] = min(low[v], index[w])
    if low[v] == index[v]:
        c = []
        while True:
            w = stack.pop(); on.discard(w); c.append(w)
            if w == v: break
        comps.append(c)
nodes = set(edges) | {b for s in edges.values() for b in s}
for v in sorted(nodes):
    if v not in index:
        sc(v)
big = [sorted(c) for c in comps if len(c) > 1]
big.sort(key=lambda c: -len(c))
for c in big:
    print(len(c), ' '.join(c))
if len(sys.argv) > 2:
    want = sys.argv[2]
    for c in big:
        if want in c:
            for a in c:
                for b in sorted(edges[a]):
                    if b in c:
                        print('  ', a, '->', b)
