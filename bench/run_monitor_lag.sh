#!/usr/bin/env bash
# The lag of the disk monitor's live status line: `harbrook -monitor` runs
# on a terminal (a pseudo-terminal) over a directory of F files; the files
# are deleted one at a time, each once the line has shown the one before,
# and the time from each deletion to the line's new "Changes:" count is
# taken. Prints the median, 90th percentile and worst lag.
#
#   bash bench/run_monitor_lag.sh [--files F]   (default 50)
# HBK_BUILD names the release tree (default build/release); HARBROOK names
# the program instead.
set -euo pipefail
cd "$(dirname "$0")/.."

files=50
while [ $# -gt 0 ]; do
    case $1 in
    --files) files=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
source bench/common.sh
harbrook=${HARBROOK:-$(bench_program harbrook)}

work=$(mktemp -d "${TMPDIR:-/tmp}/hbk_monlag.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/state" "$work/conf" "$work/tree"

python3 - "$harbrook" "$work" "$files" <<'PY'
import os, pty, re, select, statistics, sys, time

harbrook, work, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
tree = os.path.join(work, "tree")
for i in range(count):
    with open(os.path.join(tree, "f%03d.txt" % i), "w") as out:
        out.write("x")
env = dict(os.environ, HOME=os.path.join(work, "home"), XDG_CONFIG_HOME=os.path.join(work, "home", ".config"),
           HARBROOK_STATE_DIR=os.path.join(work, "state"), HARBROOK_CONF_DIR=os.path.join(work, "conf"))
pid, fd = pty.fork()
if pid == 0:
    os.execve(harbrook, [harbrook, "-monitor", "-dir", tree], env)
seen = b""
changes = re.compile(rb"Changes: (\d+),")

def last_count():
    found = changes.findall(seen)
    return int(found[-1]) if found else None

def read_until(predicate, limit):
    global seen
    end = time.monotonic() + limit
    while not predicate():
        left = end - time.monotonic()
        if left <= 0:
            return False
        ready, _, _ = select.select([fd], [], [], left)
        if ready:
            try:
                seen += os.read(fd, 65536)
            except OSError:
                return False
    return True

if not read_until(lambda: last_count() == 0, 30):
    sys.exit("the monitor's status line did not appear")
lags = []
for i in range(count):
    before = last_count()
    start = time.monotonic()
    os.unlink(os.path.join(tree, "f%03d.txt" % i))
    if not read_until(lambda: (last_count() or 0) > before, 10):
        sys.exit("no new count after a deletion")
    lags.append((time.monotonic() - start) * 1000)
os.write(fd, b"\x1b")
read_until(lambda: False, 3)
os.waitpid(pid, 0)
lags.sort()
print(f"{count} deletions on {os.cpu_count()} cores, load {os.getloadavg()[0]:.1f}: status line lag "
      f"median {statistics.median(lags):.0f} ms, p90 {lags[int(len(lags) * 0.9) - 1]:.0f} ms, "
      f"worst {lags[-1]:.0f} ms")
PY
