#!/usr/bin/env python3
"""Checks that docs/layout.md lists every code folder, so that the layout
table cannot fall behind the tree.

A code folder is a folder below one of the code roots that holds a source
file (.h, .cpp) or a folder that does. It is listed when the first cell of a
row of the table names it (`guiviews/size/`); a folder's private/ folder is
listed by its parent's row naming it (`docs/private/`). A row that names a
folder below a code root that does not exist (moved or removed) fails too.
(Folders of other files, such as the Java text-extraction server's, may have
rows of their own; they are not required.)

Usage: layout_folders_test.py SOURCE_DIR
"""

import os
import re
import sys

CODE_ROOTS = ("libbase", "libhbkl", "libhbk", "libhbki", "textextract", "guiwidgets", "guiviews", "guiclient",
              "cli", "hbkserver", "fuzz", "bench")
SOURCE_SUFFIXES = (".h", ".cpp")


def code_folders(source_dir):
    """Every folder of the code roots that holds source files, as "root/a/b/"."""
    folders = set()
    for root in CODE_ROOTS:
        for path, dirs, files in os.walk(os.path.join(source_dir, root)):
            dirs[:] = [d for d in dirs if not d.startswith(".")]
            if any(f.endswith(SOURCE_SUFFIXES) for f in files):
                rel = os.path.relpath(path, source_dir).replace(os.sep, "/")
                # The folders above a source folder count as well: a folder
                # that holds only folders is still a room of the layout.
                parts = rel.split("/")
                for i in range(1, len(parts) + 1):
                    folders.add("/".join(parts[:i]) + "/")
    return folders


def table_rows(layout_text):
    """(first cell's folder, whole row) of every table row naming a folder."""
    rows = []
    for line in layout_text.splitlines():
        m = re.match(r"^\| `([^`]+/)` \|", line)
        if m:
            rows.append((m.group(1), line))
    return rows


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    source_dir = sys.argv[1]
    layout = os.path.join(source_dir, "docs", "layout.md")
    try:
        with open(layout, encoding="utf-8") as f:
            text = f.read()
    except OSError as e:
        print(f"cannot read {layout}: {e}")
        return 1
    rows = table_rows(text)
    if not rows:
        print(f"{layout}: no layout table rows found")
        return 1
    listed = {folder for folder, _ in rows}
    row_of = dict(rows)
    folders = code_folders(source_dir)
    if not folders:
        print(f"{source_dir}: no code folders found")
        return 1

    missing = []
    for folder in sorted(folders):
        if folder in listed:
            continue
        parent, name = folder[:-1].rsplit("/", 1) if "/" in folder[:-1] else ("", folder[:-1])
        # A private/ folder is named in its parent's row ("`docs/private/` holds ...").
        if name == "private" and parent + "/" in row_of:
            parent_short = parent.rsplit("/", 1)[-1]
            if f"`{parent_short}/private/`" in row_of[parent + "/"] or f"`{folder}`" in row_of[parent + "/"]:
                continue
        missing.append(folder)

    stale = sorted(folder for folder in listed
                   if folder.split("/", 1)[0] in CODE_ROOTS and not os.path.isdir(os.path.join(source_dir, folder)))

    for folder in missing:
        print(f"docs/layout.md lists no row for the code folder {folder}")
    for folder in stale:
        print(f"docs/layout.md lists {folder}, which does not exist")
    if missing or stale:
        return 1
    print(f"docs/layout.md lists all {len(folders)} code folders")
    return 0


if __name__ == "__main__":
    sys.exit(main())
