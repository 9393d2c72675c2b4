#!/usr/bin/env bash
# The task manager under a burst: 2,000 small disk space analyses (one per
# directory of 20 files) queued from 32 threads with "MaxActiveTasks" 1, 4
# and 8; tasks per second and the queue-to-start latency (median, p99) of
# each (in a burst the latency is mostly the wait behind the tasks queued
# before; paced, with as many threads as places, it is the manager's own),
# then the burst with a slow SMTP server that holds the first task's
# notification for 3 s (the others are refused at once). Beside each run,
# the peer: `du -s` over the same directories through `xargs -P` with the
# same parallelism. Times bench_tasks
# of the build tree (HBK_BUILD, by default build/release; nothing is built).
#
#   bash bench/run_tasks.sh   (BENCH_TASKS=path/to/bench_tasks skips the build)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh

# BENCH_TASKS: a bench_tasks already built (no build step).
bench=${BENCH_TASKS:-}
if [ -z "$bench" ]; then
    bench=$(bench_program bench_tasks)
fi

tree=$(mktemp -d "${TMPDIR:-/tmp}/hbk_tasks_bench.XXXXXX")
smtp_pid=""
cleanup() {
    [ -n "$smtp_pid" ] && kill "$smtp_pid" 2>/dev/null || true
    rm -rf "$tree"
}
trap cleanup EXIT

python3 - "$tree" <<'PY'
import os, sys
root = sys.argv[1]
for d in range(2000):
    path = os.path.join(root, "dir_%04d" % d)
    os.mkdir(path)
    for f in range(20):
        with open(os.path.join(path, "f%02d.dat" % f), "wb") as out:
            out.write(b"x" * (f * 97 + d % 13))
PY
find "$tree" -type f -exec cat {} + > /dev/null

# A slow SMTP server: the first connection waits 3 s before its greeting,
# every later one is closed at once.
port_file="$tree/.smtp_port"
python3 - "$port_file" <<'PY' &
import socket, sys, time
server = socket.socket()
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(("127.0.0.1", 0))
server.listen(64)
with open(sys.argv[1], "w") as f:
    f.write(str(server.getsockname()[1]))
first = True
deadline = time.time() + 600
while time.time() < deadline:
    connection, _ = server.accept()
    if first:
        first = False
        time.sleep(3)
        connection.sendall(b"421 busy\r\n")
    connection.close()
PY
smtp_pid=$!
for _ in $(seq 100); do [ -s "$port_file" ] && break; sleep 0.05; done
port=$(cat "$port_file")

printf '%-40s %s\n' "run" "result"
for active in 1 4 8; do
    printf '%-40s %s\n' "harbrook burst, MaxActiveTasks=$active" \
        "$("$bench" "$tree" --tasks 2000 --threads 32 --active "$active")"
    printf '%-40s %s\n' "harbrook paced, MaxActiveTasks=$active" \
        "$("$bench" "$tree" --tasks 2000 --threads "$active" --active "$active" --paced 1)"
    peer=$(seconds sh -c "ls -d '$tree'/dir_* | xargs -P $active -n 1 du -s")
    printf '%-40s %s\n' "du -s | xargs -P $active" \
        "seconds=$peer tasks_per_s=$(awk -v s="$peer" 'BEGIN { printf "%.1f", 2000 / s }')"
done
printf '%-40s %s\n' "harbrook burst, MaxActiveTasks=8, slow SMTP" \
    "$("$bench" "$tree" --tasks 2000 --threads 32 --active 8 --smtp "$port")"
