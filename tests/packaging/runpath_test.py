#!/usr/bin/env python3
"""Installs the build tree under a temporary DESTDIR (prefix /usr) and checks
that every installed program that loads the project's libraries names their
installed directory (/usr/lib/harbrook) in its RUNPATH, beside $ORIGIN: the
loader resolves $ORIGIN through /proc, so without that entry a program does
not start where /proc is not mounted (a chroot, an image being built).

Usage: runpath_test.py BUILD_DIR
"""

import os
import re
import subprocess
import sys
import tempfile

PROGRAMS = ["usr/bin/hbkserver", "usr/bin/hbkgui", "usr/libexec/harbrook/textsvchost"]


def runpath(path):
    dynamic = subprocess.run(["readelf", "-d", path], capture_output=True, text=True, check=True).stdout
    match = re.search(r"\((?:RUNPATH|RPATH)\)\s+Library r(?:un)?path: \[([^\]]*)\]", dynamic)
    return match.group(1).split(":") if match else []


def main():
    build = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory() as stage:
        env = dict(os.environ, DESTDIR=stage)
        result = subprocess.run(["cmake", "--install", build, "--prefix", "/usr"], env=env, capture_output=True,
                                text=True, timeout=600)
        if result.returncode != 0:
            print(result.stdout + result.stderr)
            return 1
        for program in PROGRAMS:
            path = os.path.join(stage, program)
            if not os.path.exists(path):
                failures.append("%s was not installed" % program)
                continue
            entries = runpath(path)
            print("%s: RUNPATH %s" % (program, ":".join(entries)))
            if "/usr/lib/harbrook" not in entries:
                failures.append("%s: no /usr/lib/harbrook in its RUNPATH (it needs /proc to start)" % program)
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
