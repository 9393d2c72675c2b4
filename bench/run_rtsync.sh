#!/usr/bin/env bash
# Real-time sync beside lsyncd (direct mode, no delay) on one tree, then
# secure copy and secure sync to a loopback server beside rsync -a to a
# loopback rsync daemon.
#
#  1. Change-to-copy latency: N single changes (1,000 by default), one at a
#     time: a new file written in the source, the time until the mirror
#     holds it whole; median and 99th percentile, Harbrook (-rtsync) and
#     lsyncd each on their own mirror.
#  2. A burst of B files (10,000) written at once: the time until the
#     mirror is complete (`diff -r` equal first), the wall time, and the
#     mirror process's peak memory (VmHWM).
#  3. Secure copy (`harbrook -scopy`) and secure sync (`harbrook -ssync`,
#     mode SD) of F files (10,000, 1 GB in all) to a server on loopback
#     (TLS, its certificate checked), beside `rsync -a` (and `rsync -a
#     --delete`) to an rsync daemon on loopback; every result `diff -r`
#     equal to the source before its time counts.
#
#   bash bench/run_rtsync.sh [--changes N] [--burst B] [--files F] [--mb MB]
# Installs lsyncd and rsync when missing. HBK_BUILD names the build tree
# (build/release by default; nothing is built).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh

changes=1000
burst=10000
files=10000
mb=1000
while [ $# -gt 0 ]; do
    case $1 in
    --changes) changes=$2; shift 2 ;;
    --burst) burst=$2; shift 2 ;;
    --files) files=$2; shift 2 ;;
    --mb) mb=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done

missing=()
command -v lsyncd >/dev/null || missing+=(lsyncd)
command -v rsync >/dev/null || missing+=(rsync)
if [ ${#missing[@]} -gt 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

harbrook=$(bench_program harbrook)
hbkserver=$(bench_program hbkserver)
setup=$(bench_program secure_setup)

work=$(mktemp -d "${TMPDIR:-/tmp}/hbk_rtsync_bench.XXXXXX")
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill -INT "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/config HARBROOK_STATE_DIR=$work/state
mkdir -p "$HOME" "$work/S" "$work/D_hbk" "$work/D_lsyncd"

# The probe: writes one file at a time in the source and times its
# arrival (whole) in every mirror.
cat > "$work/probe.py" <<'PY'
import os, sys, time
source, count = sys.argv[1], int(sys.argv[2])
mirrors = sys.argv[3:]
os.makedirs(os.path.join(source, "lat"), exist_ok=True)
time.sleep(1)
results = {m: [] for m in mirrors}
payload = b"x" * 4096
for i in range(count):
    name = os.path.join("lat", "f%05d" % i)
    with open(os.path.join(source, name), "wb") as f:
        f.write(payload)
    start = time.perf_counter()
    waiting = set(mirrors)
    while waiting:
        for m in list(waiting):
            try:
                if os.path.getsize(os.path.join(m, name)) == len(payload):
                    results[m].append(time.perf_counter() - start)
                    waiting.discard(m)
            except OSError:
                pass
        if time.perf_counter() - start > 10:
            for m in waiting:
                results[m].append(10.0)
            break
        time.sleep(0.0002)
for m in mirrors:
    r = sorted(results[m])
    print("%s median %.2f ms p99 %.2f ms" % (m, 1000 * r[len(r) // 2], 1000 * r[min(len(r) - 1, int(len(r) * 0.99))]))
PY
cat > "$work/burst.py" <<'PY'
import os, sys
root, count = sys.argv[1], int(sys.argv[2])
for i in range(count):
    d = os.path.join(root, "burst", "d%02d" % (i % 50))
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, "f%06d" % i), "wb") as f:
        f.write(b"%d\n" % i * 10)
PY

peak() { awk '/VmHWM/ { print $2 " kB" }' "/proc/$1/status" 2>/dev/null || echo "?"; }

# One mirror at a time, so the two never share the processors.
cat > "$work/lsyncd.lua" <<LUA
settings { nodaemon = true, logfile = "$work/lsyncd.log", statusFile = "$work/lsyncd.status" }
sync { default.direct, source = "$work/S", target = "$work/D_lsyncd", delay = 0 }
LUA

run_side() {
    local name=$1 dest=$2
    shift 2
    rm -rf "$work/S"/* "$dest"/*
    "$@" > "$work/$name.out" 2>&1 &
    local pid=$!
    pids+=("$pid")
    sleep 2
    python3 "$work/probe.py" "$work/S" "$changes" "$dest" | sed "s|$dest|$name latency:|"
    local start end
    start=$(date +%s.%N)
    python3 "$work/burst.py" "$work/S" "$burst"
    while [ "$(find "$dest/burst" -type f 2>/dev/null | wc -l)" -lt "$burst" ]; do sleep 0.05; done
    until diff -r "$work/S" "$dest" >/dev/null 2>&1; do sleep 0.05; done
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" -v n="$name" -v c="$burst" 'BEGIN { printf "%s burst of %d files: %.2f s\n", n, c, b - a }'
    echo "$name peak memory: $(peak "$pid")"
    kill -INT "$pid"
    wait "$pid" 2>/dev/null || true
}

run_side harbrook "$work/D_hbk" "$harbrook" -rtsync -source "$work/S" -dest "$work/D_hbk" -no_progress
run_side lsyncd "$work/D_lsyncd" lsyncd "$work/lsyncd.lua"

# ---- secure copy and sync
rm -rf "$work/S"/* "$work/D_hbk" "$work/D_lsyncd"
mkdir -p "$work/T/files" "$work/served" "$work/rsyncd"
size=$((mb * 1024 * 1024 / files))
python3 - "$work/T/files" "$files" "$size" <<'PY'
import os, sys
root, count, size = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
block = os.urandom(size)
for i in range(count):
    d = os.path.join(root, "d%03d" % (i % 100))
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, "f%06d" % i), "wb") as f:
        f.write(block)
PY
# A configuration of their own: the one the mirrors wrote is bound to
# another key.
export XDG_CONFIG_HOME=$work/config_secure
export HARBROOK_CONF_DIR=$work/conf HARBROOK_KEY_FILE=$work/conf/key HARBROOK_BIND_ADDRESS=127.0.0.1
mkdir -p "$HARBROOK_CONF_DIR"
head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n' > "$HARBROOK_KEY_FILE"; echo >> "$HARBROOK_KEY_FILE"
chmod 600 "$HARBROOK_KEY_FILE"
password=bench-$(head -c 8 /dev/urandom | od -An -tx1 | tr -d ' \n')
"$setup" "$work/served" "$password"
port=$(python3 tests/support/loopback_port.py)
"$hbkserver" -console -control_port "$port" > "$work/server.out" 2>&1 &
pids+=($!)
for _ in $(seq 100); do grep -q "Initialization Completed" "$work/server.out" && break; sleep 0.1; done
export HARBROOK_SERVER_PASSWORD=$password
# The server's options of every secure command (an array, not a shell
# function: /usr/bin/time runs programs only).
to_server=(-server 127.0.0.1 -port "$port" -user bench -no_progress)

rport=$(python3 tests/support/loopback_port.py)
cat > "$work/rsyncd.conf" <<CONF
pid file = $work/rsyncd.pid
use chroot = no
[bench]
    path = $work/rsyncd
    read only = no
    uid = root
    gid = root
CONF
rsync --daemon --config="$work/rsyncd.conf" --address=127.0.0.1 --port="$rport"
sleep 0.5

# Each run into a directory of its own that does not exist yet; every
# result checked with diff -r before its time counts.
differs() { echo "$1 differs from the source" >&2; exit 1; }
read -r t_scopy c_scopy < <(wall_cpu "$harbrook" -scopy -dir "$work/T/files" -dest "$work/served/copy" -workers 4 \
    "${to_server[@]}")
diff -r "$work/T/files" "$work/served/copy/files" >/dev/null || differs "the secure copy"
read -r t_ssync c_ssync < <(wall_cpu "$harbrook" -ssync -source "$work/T/files" -dest "$work/served/sync" \
    -workers 4 "${to_server[@]}")
diff -r "$work/T/files" "$work/served/sync" >/dev/null || differs "the secure sync"
read -r t_rsync c_rsync < <(wall_cpu rsync -a "$work/T/files/" "rsync://127.0.0.1:$rport/bench/copy/")
diff -r "$work/T/files" "$work/rsyncd/copy" >/dev/null || differs "rsync's copy"
read -r t_rsync_sync c_rsync_sync < <(wall_cpu rsync -a --delete "$work/T/files/" \
    "rsync://127.0.0.1:$rport/bench/sync/")
diff -r "$work/T/files" "$work/rsyncd/sync" >/dev/null || differs "rsync's sync"
kill "$(cat "$work/rsyncd.pid")" 2>/dev/null || true
echo "$files files, $mb MB, to a loopback server (wall s / CPU s of the client):"
printf "  secure copy   %8.2f %8.2f   rsync -a          %8.2f %8.2f   ratio %s\n" \
    "$t_scopy" "$c_scopy" "$t_rsync" "$c_rsync" "$(ratio "$t_scopy" "$t_rsync")"
printf "  secure sync   %8.2f %8.2f   rsync -a --delete %8.2f %8.2f   ratio %s\n" \
    "$t_ssync" "$c_ssync" "$t_rsync_sync" "$c_rsync_sync" "$(ratio "$t_ssync" "$t_rsync_sync")"
