#!/usr/bin/env python3
"""The system calls of libbase that change files, each behind the read-only gate.

libbase is the only layer that calls the system, and the server's read-only
mode is its gate (libbase/fs/TRV_ReadOnlyGate.h): a verb that removes, renames,
writes or makes, truncates, changes the metadata of a file or runs a program
asks TRV_GateRefuses, TRV_GateRefusesAt or TRV_GateRefusesFd first. This check
reads the built objects: every call of such a system function (an undefined
symbol of the object, or a call to it) is traced to its function and, through
the line table, to its source line. A call below libbase/ passes when its
function asks the gate, or when the function is the object's own (a local
symbol) and every function of the object that calls it passes; otherwise it
fails unless cmake/GateCalls.txt lists that file and call with the reason it
needs no gate there. An entry that matches no call any more fails too, and so
does a call with no line information: a check that cannot read its data does
not pass.

Usage: gate-calls.py --root SOURCE_ROOT [--list FILE] OBJECT_DIR...
Every *.o below each OBJECT_DIR is read. Needs nm and llvm-objdump (llvm-14).
"""
import argparse
import importlib.util
import os
import re
import subprocess
import sys

FOLDER = "libbase"

# The C library's (and libacl's) calls that change a file, or run a program.
CHANGERS = {
    # remove
    "unlink", "unlinkat", "rmdir", "remove",
    # rename or move
    "rename", "renameat", "renameat2",
    # write or make
    "mkdir", "mkdirat", "mkdtemp", "mkstemp", "mkstemp64", "mkostemp", "mkostemp64", "mkstemps", "creat",
    "creat64", "symlink", "symlinkat", "link", "linkat", "mknod", "mknodat", "mkfifo", "mkfifoat",
    "copy_file_range",
    # truncate
    "truncate", "truncate64", "ftruncate", "ftruncate64", "fallocate", "fallocate64",
    # metadata
    "chmod", "fchmod", "fchmodat", "chown", "fchown", "fchownat", "lchown", "utime", "utimes", "lutimes",
    "futimes", "utimensat", "futimens", "setxattr", "lsetxattr", "fsetxattr", "removexattr",
    "lremovexattr", "fremovexattr", "acl_set_file", "acl_set_fd", "acl_delete_def_file",
    # run a program
    "posix_spawn", "posix_spawnp", "execv", "execve", "execvp", "execvpe", "execl", "execle", "execlp",
    "fexecve", "system", "popen",
}
GATE = re.compile(r"TRV_GateRefuses|TRV_ReadOnlyGate7Refuses")


# The object reader's helpers are the by-name check's (the tools, a line
# table's source file below the root, the list of allowed uses).
_spec = importlib.util.spec_from_file_location(
    "by_name_symbols", os.path.join(os.path.dirname(os.path.abspath(__file__)), "by-name-symbols.py"))
_by_name = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_by_name)
tool = _by_name.tool
source_of = _by_name.source_of
read_list = _by_name.read_list


def symbols(nm, path):
    """(undefined symbols, local function symbols) of the object."""
    out = subprocess.run([nm, path], capture_output=True, text=True, check=True).stdout
    undefined, local = set(), set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 2 and parts[0] == "U":
            undefined.add(parts[1])
        elif len(parts) == 3 and parts[1] == "t":
            local.add(parts[2])
    return undefined, local


def references(objdump, path):
    """(function, where, target) for each relocation and each call made in
    the object's code; where is (file, line) or None."""
    out = subprocess.run([objdump, "-dr", "-l", "--no-show-raw-insn", path], capture_output=True, text=True,
                         check=True).stdout
    label = re.compile(r"^[0-9a-f]+ <(.+)>:$")
    reloc = re.compile(r"\sR_[A-Z0-9_]+\s+(\S+?)(?:[+-]0x[0-9a-f]+)?$")
    call = re.compile(r"\scall[q]?\s+[0-9a-fx]+\s+<([^>+]+)(?:\+0x[0-9a-f]+)?>")
    function, where, refs = None, None, []
    for line in out.splitlines():
        start = label.match(line)
        if start:
            function, where = start.group(1), None
            continue
        if line.startswith("; /") or line.startswith("; ."):
            place = line[2:].rsplit(":", 1)
            where = (place[0], int(place[1]) if len(place) > 1 and place[1].isdigit() else 0)
            continue
        for pattern in (reloc, call):
            match = pattern.search(line)
            if match:
                refs.append((function, where, match.group(1)))
    return refs


def ungated(nm, objdump, path, root):
    """(source, line, call, function) for each change made by a function
    that does not pass (see the module's text)."""
    undefined, local = symbols(nm, path)
    changers = {s for s in undefined if s in CHANGERS}
    if not changers:
        return set(), False
    refs = references(objdump, path)
    asks = {f for f, _, target in refs if f and GATE.search(target)}
    callers = {}
    for function, _, target in refs:
        if function and target in local and target != function:
            callers.setdefault(target, set()).add(function)
    functions = {f for f, _, _ in refs if f}
    passes = set(asks)
    for _ in range(16):
        grown = False
        for function in functions - passes:
            if function in local and callers.get(function) and callers[function] <= passes:
                passes.add(function)
                grown = True
        if not grown:
            break
    found, unnamed = set(), False
    for function, where, target in refs:
        if target not in changers or function in passes:
            continue
        if not where:
            unnamed = True
            continue
        source = source_of(where[0], root)
        if source and source.split(os.sep, 1)[0] == FOLDER:
            found.add((source, where[1], target, function))
    return found, unnamed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True, help="the directory holding the source folders")
    parser.add_argument("--list", help="the calls that need no gate (default: ROOT/cmake/GateCalls.txt)")
    parser.add_argument("objects", nargs="+")
    args = parser.parse_args()
    root = os.path.realpath(args.root)
    listing = args.list or os.path.join(root, "cmake", "GateCalls.txt")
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
                found, unnamed = ungated(nm, objdump, path, root)
                if unnamed:
                    problems.append("%s: a call that changes files with no line information (build with -g)" % path)
                for source, line, call, function in found:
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
        print("Calls of libbase that change files outside a function that asks the read-only gate "
              "(TRV_GateRefuses, TRV_GateRefusesAt, TRV_GateRefusesFd; a call that needs no gate is a line of "
              "cmake/GateCalls.txt with its reason):")
        for problem in sorted(set(problems)):
            print("  " + problem)
        return 1
    print("Gate calls: every call of libbase that changes files asks the read-only gate or is listed "
          "(%d object files read)" % read)
    return 0


if __name__ == "__main__":
    sys.exit(main())
