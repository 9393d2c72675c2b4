#!/usr/bin/env python3
"""What the built code below the desktop client calls by name.

The configure check (cmake/ByNameCallsCheck.cmake) reads the source text, and a
text match cannot see every form of a call (a flag on the next line, a call
through a macro, a name in a variable). This check reads the objects instead:
every undefined symbol of every object file is matched against the calls that
act on a name whatever their flags (they look the name up again, and follow a
link another user may have put there), and each use is traced through the
object's line table to the source line that makes it. A use in a source file
below the client (libbase/, libhbkl/, libhbk/, libhbki/, textextract/,
hbkserver/, cli/) fails the check unless cmake/ByNameSymbols.txt lists that
file and symbol with the reason the name is safe there. An entry that matches
no use any more fails too, and so does an object whose uses cannot be traced
to a source line (no line table): a check that cannot read its data does not
pass.

Usage: by-name-symbols.py --root SOURCE_ROOT [--list FILE] OBJECT_DIR...
Every *.o below each OBJECT_DIR is read. Needs nm and llvm-objdump (llvm-14).
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

FOLDERS = ("libbase", "libhbkl", "libhbk", "libhbki", "textextract", "hbkserver", "cli")

# The C library's and libacl's calls that act by name whatever the flags.
C_CALLS = {
    "chmod", "lchmod", "chown", "lchown", "setxattr", "lsetxattr", "removexattr", "lremovexattr",
    "acl_set_file", "acl_delete_def_file", "truncate", "truncate64", "utime", "utimes", "lutimes",
    "rename", "creat", "creat64",
}
# The std::filesystem calls that change what a path names (demangled names).
FS_WRITERS = (
    "permissions", "rename", "remove", "remove_all", "create_directory", "create_directories",
    "copy", "copy_file", "copy_symlink", "resize_file", "create_symlink", "create_directory_symlink",
    "create_hard_link",
)
FS_WRITER = re.compile(r"^std::filesystem::(?:__cxx11::)?(%s)\(" % "|".join(FS_WRITERS))
# last_write_time with a time to set (the one-argument form only reads).
FS_SET_TIME = re.compile(r"^std::filesystem::last_write_time\([^)]*time_point")


def tool(*names):
    for name in names:
        found = shutil.which(name) or (os.path.exists(name) and name)
        if found:
            return found
    sys.exit("by-name symbols: none of %s found" % ", ".join(names))


def by_name(symbol, demangled):
    """The call's name as the check reports it, or None."""
    if symbol in C_CALLS:
        return symbol
    if not symbol.startswith("_ZNSt10filesystem"):
        return None
    if FS_WRITER.match(demangled) or FS_SET_TIME.match(demangled):
        return demangled.split("(", 1)[0]
    return None


def undefined(nm, path):
    out = subprocess.run([nm, "-u", path], capture_output=True, text=True, check=True).stdout
    symbols = [line.split()[-1] for line in out.splitlines() if line.strip()]
    wanted = [s for s in symbols if s in C_CALLS or s.startswith("_ZNSt10filesystem")]
    if not wanted:
        return {}
    demangled = subprocess.run(["c++filt"], input="\n".join(wanted), capture_output=True, text=True,
                               check=True).stdout.splitlines()
    calls = {}
    for symbol, shown in zip(wanted, demangled):
        name = by_name(symbol, shown)
        if name:
            calls[symbol] = name
    return calls


_sources = {}


def source_of(path, root):
    """The source file a line table names, relative to root, or None.

    The name is the compiler's: the build directory's path joined with the
    source's. An object another checkout of the same sources compiled (a
    shared compiler cache hands it over) names that checkout, so the name is
    matched by its longest ending that is a file below root."""
    key = (path, root)
    if key not in _sources:
        parts = os.path.normpath(path).split(os.sep)
        found = None
        for at in range(len(parts)):
            rel = os.path.join(*parts[at:]) if parts[at:] else ""
            if rel and not rel.startswith("..") and os.path.isfile(os.path.join(root, rel)):
                found = rel
                break
        _sources[key] = found
    return _sources[key]


def uses(objdump, path, calls, root):
    """(source file, line, call) for each call of a listed symbol.

    A call made inside a function of a system header (std::filesystem's
    inline overloads, compiled out of line in this object) is traced one step
    further: that function counts as the call, at each line that calls it."""
    out = subprocess.run([objdump, "-dr", "-l", "--no-show-raw-insn", path], capture_output=True, text=True,
                         check=True).stdout
    function = None
    where = None
    refs = []  # (function, where, symbol)
    label = re.compile(r"^[0-9a-f]+ <(.+)>:$")
    reloc = re.compile(r"\sR_[A-Z0-9_]+\s+(\S+?)(?:[+-]0x[0-9a-f]+)?$")
    for line in out.splitlines():
        start = label.match(line)
        if start:
            function, where = start.group(1), None
            continue
        if line.startswith("; /") or line.startswith("; ."):
            where = line[2:].rsplit(":", 1)
            continue
        match = reloc.search(line)
        if match:
            refs.append((function, where, match.group(1)))

    def inside(place):
        return bool(place) and source_of(place[0], root) is not None

    wrappers = dict(calls)
    for _ in range(8):
        grown = False
        for function, where, symbol in refs:
            if symbol in wrappers and function and function not in wrappers and where and not inside(where):
                wrappers[function] = wrappers[symbol]
                grown = True
        if not grown:
            break
    found = set()
    for function, where, symbol in refs:
        if symbol not in wrappers:
            continue
        if not where:
            found.add((None, 0, wrappers[symbol]))
        elif inside(where):
            found.add((where[0], int(where[1]) if where[1].isdigit() else 0, wrappers[symbol]))
    return found


def read_list(path):
    entries, bad = [], []
    if not os.path.exists(path):
        return entries, bad
    with open(path, encoding="utf-8") as listing:
        for raw in listing:
            text = raw.strip()
            if not text or text.startswith("#"):
                continue
            parts = [p.strip() for p in text.split("|", 2)]
            if len(parts) != 3:
                bad.append("%s: not \"<file> | <call> | <reason>\": %s" % (os.path.basename(path), text))
            elif not parts[2]:
                bad.append("%s: no reason: %s" % (os.path.basename(path), text))
            else:
                entries.append(tuple(parts))
    return entries, bad


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True, help="the directory holding the source folders")
    parser.add_argument("--list", help="the allowed uses (default: ROOT/cmake/ByNameSymbols.txt)")
    parser.add_argument("objects", nargs="+")
    args = parser.parse_args()
    root = os.path.realpath(args.root)
    listing = args.list or os.path.join(root, "cmake", "ByNameSymbols.txt")
    nm = tool("nm", "llvm-nm-14")
    objdump = tool("llvm-objdump-14", "llvm-objdump", "/usr/lib/llvm-14/bin/llvm-objdump")
    entries, problems = read_list(listing)
    used = set()
    read = 0
    for top in args.objects:
        if not os.path.isdir(top):
            problems.append("no object directory: %s" % top)
            continue
        for directory, _, files in os.walk(top):
            for name in sorted(files):
                if not name.endswith(".o"):
                    continue
                path = os.path.join(directory, name)
                read += 1
                calls = undefined(nm, path)
                if not calls:
                    continue
                for source, line, call in sorted(uses(objdump, path, calls, root), key=lambda u: (str(u[0]), u[1], u[2])):
                    if source is None:
                        problems.append("%s: %s with no line information (build with -g)" % (path, call))
                        continue
                    source = source_of(source, root)
                    if source is None or source.split(os.sep, 1)[0] not in FOLDERS:
                        continue
                    allowed = [e for e in entries if e[0] == source and e[1] == call]
                    if allowed:
                        used.update(allowed)
                    else:
                        problems.append("%s:%d: %s" % (source, line, call))
    if read == 0:
        problems.append("no object files read")
    for entry in entries:
        if entry not in used:
            problems.append("%s: matches no call: %s | %s" % (os.path.basename(listing), entry[0], entry[1]))
    if problems:
        print("Calls by name below the client (finish what you write through the descriptor you made it with: "
              "fchmod, fchown, fsetxattr, acl_set_fd, ftruncate, futimens, renameat2 relative to a held "
              "directory; a call that must stay by name is a line of cmake/ByNameSymbols.txt with its reason):")
        for problem in sorted(set(problems)):
            print("  " + problem)
        return 1
    print("By-name symbols: none below the client but the listed ones (%d object files read)" % read)
    return 0


if __name__ == "__main__":
    sys.exit(main())
