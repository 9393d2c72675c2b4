#!/usr/bin/env bash
# The lag of the disk monitor's live status line: `harbrook -monitor` runs
# on a terminal (a pseudo-terminal) over a directory; files are created
# (with their content, one write), then written (one append each), then
# deleted, one at a time, each once the line has shown the one before, and
# the time from each change to the line's new "Changes:" count is taken.
# The peer is inotifywait (-m -r), timed from the same change to its line.
# Prints, for every kind of change, the median, 90th percentile and worst
# lag of both, and the median ratio. With --loaded every processor is kept
# busy beside the changes (one CPU-bound loop a processor, at normal
# priority), as on a machine whose cores all have other work.
#
#   bash bench/run_monitor_lag.sh [--files F] [--loaded]   (default 50 of each kind)
# HBK_BUILD names the release tree (default build/release); HARBROOK names
# the program instead.
set -euo pipefail
cd "$(dirname "$0")/.."

files=50
loaded=0
while [ $# -gt 0 ]; do
    case $1 in
    --files) files=$2; shift 2 ;;
    --loaded) loaded=1; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
source bench/common.sh
harbrook=${HARBROOK:-$(bench_program harbrook)}
need_command inotifywait inotify-tools

work=$(mktemp -d "${TMPDIR:-/tmp}/hbk_monlag.XXXXXX")
trap 'stop_load; rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/state" "$work/conf" "$work/tree"
if [ "$loaded" = 1 ]; then
    start_load "$(nproc)"
    echo "loaded: $(nproc) CPU-bound loops beside the changes, one a processor"
    machine_note
fi

python3 - "$harbrook" "$work" "$files" <<'PY'
import os, pty, re, select, statistics, subprocess, sys, time

harbrook, work, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
tree = os.path.join(work, "tree")
env = dict(os.environ, HOME=os.path.join(work, "home"), XDG_CONFIG_HOME=os.path.join(work, "home", ".config"),
           HARBROOK_STATE_DIR=os.path.join(work, "state"), HARBROOK_CONF_DIR=os.path.join(work, "conf"))


def path(i):
    return os.path.join(tree, "f%03d.txt" % i)


def create(i):
    with open(path(i), "w") as out:
        out.write("x" * 100)


def write(i):
    with open(path(i), "a") as out:
        out.write("y" * 100)


def delete(i):
    os.unlink(path(i))


KINDS = (("created", create), ("written", write), ("deleted", delete))


class Reader:
    """What a program prints, read as it comes."""

    def __init__(self, fd):
        self.fd, self.seen = fd, b""

    def until(self, predicate, limit):
        end = time.monotonic() + limit
        while not predicate():
            left = end - time.monotonic()
            if left <= 0:
                return False
            ready, _, _ = select.select([self.fd], [], [], left)
            if ready:
                try:
                    data = os.read(self.fd, 65536)
                except OSError:
                    return False
                if not data:
                    return False
                self.seen += data
        return True


def run(kinds, ready, count_now):
    """Makes each change once the one before was shown; the lags by kind."""
    lags = {name: [] for name, _ in kinds}
    for name, action in kinds:
        for i in range(count):
            before = count_now()
            start = time.monotonic()
            action(i)
            if not ready(lambda: count_now() > before, 10):
                sys.exit("no new count after a change (%s)" % name)
            lags[name].append((time.monotonic() - start) * 1000)
    return lags


# harbrook on a terminal.
pid, fd = pty.fork()
if pid == 0:
    os.execve(harbrook, [harbrook, "-monitor", "-dir", tree], env)
hbk = Reader(fd)
changes = re.compile(rb"Changes: (\d+),")


def hbk_count():
    found = changes.findall(hbk.seen)
    return int(found[-1]) if found else -1


if not hbk.until(lambda: hbk_count() == 0, 30):
    sys.exit("the monitor's status line did not appear")
ours = run(KINDS, hbk.until, hbk_count)
os.write(fd, b"\x1b")
hbk.until(lambda: False, 3)
os.waitpid(pid, 0)

# inotifywait over the same changes (the files made again).
for i in range(count):
    if os.path.exists(path(i)):
        os.unlink(path(i))
peer = subprocess.Popen(["inotifywait", "-m", "-r", "-q", "-e", "create,modify,delete", tree],
                        stdout=subprocess.PIPE, stderr=subprocess.PIPE)
os.set_blocking(peer.stdout.fileno(), False)
waiter = Reader(peer.stdout.fileno())
# inotifywait says "Watches established." on stderr once it watches.
if not Reader(peer.stderr.fileno()).until(lambda: False, 0.5) and peer.poll() is not None:
    sys.exit("inotifywait did not start")
theirs = run(KINDS, waiter.until, lambda: waiter.seen.count(b"\n"))
peer.terminate()
peer.wait()

load = os.getloadavg()[0]


def figures(values):
    values = sorted(values)
    return statistics.median(values), values[max(int(len(values) * 0.9) - 1, 0)], values[-1]


print(f"{count} changes of each kind on {os.cpu_count()} cores, load {load:.1f}: status line lag in ms")
print("| change | harbrook median | p90 | worst | inotifywait median | p90 | worst | ratio (medians) | goal |")
print("|---|---|---|---|---|---|---|---|---|")
for name, _ in KINDS:
    a, b = figures(ours[name]), figures(theirs[name])
    print(f"| {name} | {a[0]:.1f} | {a[1]:.1f} | {a[2]:.1f} | {b[0]:.2f} | {b[1]:.2f} | {b[2]:.2f} | "
          f"{a[0] / b[0] if b[0] else 0:.0f} | 50 |")
PY
stop_load
