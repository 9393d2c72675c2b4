#!/usr/bin/env bash
# The disk change monitor beside inotifywait -m -r (inotify-tools) and, as
# root, fatrace on one generated tree: D directories (100,000 by default),
# then C changes (200,000: file creations spread over the tree) from four
# writer processes at a total rate (20,000 per second by default; 0 for as
# fast as they go). First the watch set-up: inotifywait's until it says
# "Watches established.", Harbrook's until its monitor watches the tree.
# Then the peers watch while Harbrook's monitor records the changes, and the
# files each saw are compared: Harbrook must have recorded every change the
# peers saw. Prints the set-up times, the sustained changes per second, the
# delay from change to record (median, 99th percentile) and peak memory.
#
#   bash bench/run_monitor.sh [--dirs D] [--changes C] [--rate R] [--keep]
# HBK_BUILD names the build tree timed (build/release by default); nothing is built.
set -euo pipefail
cd "$(dirname "$0")/.."

dirs=100000
changes=200000
rate=20000
keep=0
while [ $# -gt 0 ]; do
    case $1 in
    --dirs) dirs=$2; shift 2 ;;
    --changes) changes=$2; shift 2 ;;
    --rate) rate=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
writers=4

missing=()
command -v inotifywait >/dev/null || missing+=(inotify-tools)
if [ "$(id -u)" = 0 ] && ! command -v fatrace >/dev/null; then missing+=(fatrace); fi
[ -x /usr/bin/time ] || missing+=(time)
if [ ${#missing[@]} -gt 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

source bench/common.sh
bench=$(bench_program bench_monitor)

watches=$(cat /proc/sys/fs/inotify/max_user_watches)
if [ "$watches" -lt $((dirs * 2 + 1000)) ]; then
    echo "fs.inotify.max_user_watches is $watches: both watchers need $((dirs * 2 + 1000));" \
         "raise it as root with: sysctl fs.inotify.max_user_watches=$((dirs * 2 + 1000))" >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/hbk_mon.XXXXXX")
peers=()
cleanup() {
    for pid in "${peers[@]}"; do kill "$pid" 2>/dev/null || true; done
    if [ "$keep" = 1 ]; then echo "kept under $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
tree=$work/tree
export XDG_CONFIG_HOME=$work/config HOME=$work/home HARBROOK_STATE_DIR=$work/state HARBROOK_CONF_DIR=$work/conf
mkdir -p "$HOME" "$work/conf"

echo "generating $dirs directories ..."
python3 - "$tree" "$dirs" <<'PY'
import os, sys
root, count = sys.argv[1], int(sys.argv[2])
# 100 top directories, each with subdirectories of 100: three levels.
made = 0
level1 = max(1, int(round(count ** (1 / 3))))
os.makedirs(root)
i = 0
while made < count:
    a, b, c = i // (level1 * level1), (i // level1) % level1, i % level1
    path = os.path.join(root, "d%03d" % a, "e%03d" % b, "f%03d" % c)
    for p in (os.path.dirname(os.path.dirname(path)), os.path.dirname(path), path):
        if not os.path.isdir(p):
            os.mkdir(p)
            made += 1
            if made >= count:
                break
    i += 1
PY

now_ms() { date +%s%3N; }

echo "inotifywait -m -r: watch set-up ..."
start=$(now_ms)
inotifywait -m -r -e create --format '%w%f' -o "$work/inotifywait.list" "$tree" 2>"$work/inotifywait.err" &
peers+=($!)
# It writes "Watches established." (to stderr) once it watches.
until grep -q "Watches established" "$work/inotifywait.err" 2>/dev/null; do
    if ! kill -0 "${peers[0]}" 2>/dev/null; then cat "$work/inotifywait.err" >&2; exit 1; fi
    sleep 0.05
done
echo "inotifywait set-up: $(( $(now_ms) - start )) ms"

if [ "$(id -u)" = 0 ] && command -v fatrace >/dev/null; then
    fatrace -f C -o "$work/fatrace.raw" &
    peers+=($!)
    sleep 1
fi

echo "harbrook: $changes changes from $writers processes at ${rate}/s ..."
set +e
/usr/bin/time -f "harbrook monitor: %e s wall, %M kB peak" \
    "$bench" "$tree" "$writers" $((changes / writers)) "$rate" "$work/harbrook.list"
status=$?
set -e
sleep 1
for pid in "${peers[@]}"; do kill "$pid" 2>/dev/null || true; done
wait 2>/dev/null || true
peers=()

sort -u "$work/harbrook.list" >"$work/harbrook.sorted"
grep '/c[0-9]*_' "$work/inotifywait.list" | sort -u >"$work/inotifywait.sorted" || true
echo "inotifywait saw $(wc -l <"$work/inotifywait.sorted"), harbrook recorded $(wc -l <"$work/harbrook.sorted")"
missed=$(comm -23 "$work/inotifywait.sorted" "$work/harbrook.sorted" | wc -l)
echo "changes inotifywait saw that harbrook did not record: $missed"
if [ -f "$work/fatrace.raw" ]; then
    sed -n 's/^[^:]*: C[A-Z]* //p' "$work/fatrace.raw" | grep "^$tree/.*/c[0-9]*_" | sort -u >"$work/fatrace.sorted" || true
    echo "fatrace saw $(wc -l <"$work/fatrace.sorted"); not recorded by harbrook: $(comm -23 "$work/fatrace.sorted" "$work/harbrook.sorted" | wc -l)"
fi
exit $status
