#!/usr/bin/env python3
"""Include cycles between the source folders.

Usage: scripts/include-cycles.py [ROOT [FOLDER]]
       scripts/include-cycles.py --allowed LIST [ROOT]

Each subfolder of a top source folder (libbase/fs, guiviews/size ...) is a
node; an edge A -> B stands for a file of A that includes a header of B (the
header found by its path below the top folders, the including file's own top
folder first; a quoted include also beside the including file, as the
compiler looks first, so "../fs/X.h" counts). Includes in quotes and in angle
brackets are read, in headers and sources of every kind (.h .hpp .inl .cpp
...). Prints each group of two or more folders that include each
other round a cycle (its size, then its folders), largest first; with FOLDER,
the edges inside the group that holds it.

With --allowed, the check of the layout test: LIST (docs/layout.md) holds
the groups that stay, a table row each ("| `libbase`: core fs ... | why |");
every group found must be one of them exactly, so that a cycle cut once that
comes back, a folder that joins a group, and a group that shrank or went
(the list is then out of date) fail, each named."""
import os, re, sys, collections
allowed_list = None
if len(sys.argv) > 2 and sys.argv[1] == '--allowed':
    allowed_list = sys.argv[2]
    del sys.argv[1:3]
root = sys.argv[1] if len(sys.argv) > 1 else '.'
tops = ['libbase', 'libhbkl', 'libhbk', 'libhbki', 'textextract', 'hbkserver', 'cli', 'guiwidgets', 'guiviews', 'guiclient']
inc = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
sources = ('.h', '.hh', '.hpp', '.hxx', '.inl', '.ipp', '.tpp', '.cpp', '.cc', '.cxx', '.c')
# The node of a file below the root: its top folder and first subfolder.
def node_of(path):
    parts = os.path.relpath(path, root).split(os.sep)
    if parts[0] not in tops or parts[0] == '..':
        return None
    return parts[0] + '/' + (parts[1] if len(parts) > 2 else '.')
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
            if not f.endswith(sources):
                continue
            src = os.path.join(d, f)
            rel = os.path.relpath(src, os.path.join(root, t))
            a = t + '/' + (rel.split('/')[0] if '/' in rel else '.')
            for line in open(src, errors='replace'):
                m = inc.match(line)
                if not m:
                    continue
                h = m.group(2)
                beside = os.path.normpath(os.path.join(d, h))
                if m.group(1) == '"' and os.path.isfile(beside):
                    b = node_of(beside)
                else:
                    owners = have.get(os.path.normpath(h))
                    if not owners:
                        continue
                    o = t if t in owners else owners[0]
                    b = o + '/' + (h.split('/')[0] if '/' in h else '.')
                if b and a != b:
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
big.sort(key=lambda c: (-len(c), c))
if allowed_list is not None:
    row = re.compile(r'^\|\s*`([a-z]+)`:\s*([a-z0-9_ ]+?)\s*\|')
    allowed = []
    for line in open(allowed_list, encoding='utf-8'):
        m = row.match(line)
        if m:
            allowed.append(sorted(m.group(1) + '/' + f for f in m.group(2).split()))
    problems = []
    for c in big:
        if c not in allowed:
            near = [a for a in allowed if set(a) & set(c)]
            what = 'a cycle not listed' if not near else 'not as listed (%s)' % ' '.join(near[0])
            problems.append('%s: %s' % (what, ' '.join(c)))
    for a in allowed:
        if a not in big:
            problems.append('listed but no longer a cycle as listed: %s' % ' '.join(a))
    if not allowed:
        problems.append('no cycle rows read from %s' % allowed_list)
    if problems:
        print('Include cycles between source folders (docs/layout.md, "Include cycles that stay"):')
        for p in problems:
            print('  ' + p)
        sys.exit(1)
    print('Include cycles: %d groups, each as listed' % len(big))
    sys.exit(0)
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
