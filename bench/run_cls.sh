#!/usr/bin/env bash
# File classification (record mode, the default plug-in) beside the disk
# space analysis of the same tree in the same run: 200,000 files of varied
# extensions in 20,000 directories under a temporary directory, the cache
# warmed first; per engine the best of three runs (wall time, files per
# second, peak resident memory from GNU time) and the ratio of the two
# times. Both scan with 8 scanner threads in the high-performance scan mode;
# the classification runs with the operation's default of 2 workers, and
# once more with 4 for comparison. Builds bench_cls and bench_size in a
# Release tree (build/release).
#
#   bash bench/run_cls.sh [--keep] [--loaded]
#   --keep leaves the tree for profiling; --loaded runs 8 CPU-bound
#   processes beside the timed runs.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/common.sh
keep=0
loaded=0
for arg in "$@"; do
    case "$arg" in
    --keep) keep=1 ;;
    --loaded) loaded=1 ;;
    *) echo "usage: $0 [--keep] [--loaded]" >&2; exit 2 ;;
    esac
done

[ -x /usr/bin/time ] || { apt-get update -qq; DEBIAN_FRONTEND=noninteractive apt-get install -y -qq time; }

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DHBK_BUILD_BENCH=ON >/dev/null
ninja -C build/release -j4 bench_cls bench_size >/dev/null
cls=$(find build/release -name bench_cls -type f -perm -u+x | head -1)
size=$(find build/release -name bench_size -type f -perm -u+x | head -1)

tree=$(mktemp -d "${TMPDIR:-/tmp}/hbk_cls_bench.XXXXXX")
report=$(mktemp -d "${TMPDIR:-/tmp}/hbk_cls_report.XXXXXX")
if [ "$keep" = 1 ]; then
    trap 'stop_load; rm -rf "$report"; echo "tree kept: $tree"' EXIT
else
    trap 'stop_load; rm -rf "$tree" "$report"' EXIT
fi

echo "generating 200,000 files in 20,000 directories under $tree ..."
python3 - "$tree" <<'PY'
import os, sys
root = sys.argv[1]
files = 0
block = b"x" * 65536
exts = ("txt", "doc", "pdf", "jpg", "mp3", "zip", "cpp", "xml", "log", "dat", "png", "xlsx", "bin", "qzx")
for t in range(100):
    top = os.path.join(root, "top_%03d" % t)
    os.mkdir(top)
    for s in range(200):
        d = top if s == 0 else os.path.join(top, "sub_%03d" % s)
        if s:
            os.mkdir(d)
        for f in range(10):
            size = (files * 7919) % 4096 if files % 10 else (files * 104729) % 61440
            with open(os.path.join(d, "file_%d.%s" % (f, exts[files % len(exts)])), "wb") as out:
                out.write(block[:size])
            files += 1
print("%d files" % files)
PY

echo "warming the cache ..."
find "$tree" >/dev/null
"$size" "$tree" --threads 8 >/dev/null

measure() {
    local name=$1
    shift
    local best_wall=999999 best_rss=0 wall rss
    for run in 1 2 3; do
        /usr/bin/time -o "$report/time.txt" -f "%e %M" "$@" >/dev/null 2>&1
        read -r wall rss < "$report/time.txt"
        if awk -v a="$wall" -v b="$best_wall" 'BEGIN{exit !(a < b)}'; then
            best_wall=$wall
            best_rss=$rss
        fi
    done
    printf "%-44s %8.2f s   %9.0f files/s   %8d kB peak RSS\n" "$name" "$best_wall" \
        "$(awk -v w="$best_wall" 'BEGIN{print (w > 0 ? 200000 / w : 0)}')" "$best_rss" >&2
    echo "$best_wall"
}

echo "best of 3 runs each (wall time of the whole process, files per second, peak resident memory), $([ "$loaded" = 1 ] && echo "8 CPU-bound processes beside" || echo "no added load"), load average: $(cut -d' ' -f1-3 /proc/loadavg):"
[ "$loaded" = 1 ] && start_load 8
size_wall=$(measure "disk space analysis (bench_size, 8 threads)" "$size" "$tree" --threads 8)
cls_wall=$(measure "classification (bench_cls, 8 threads, 2 workers)" "$cls" "$tree" --threads 8 --streams 2)
cls4_wall=$(measure "classification (bench_cls, 8 threads, 4 workers)" "$cls" "$tree" --threads 8 --streams 4)
awk -v c="$cls_wall" -v s="$size_wall" 'BEGIN{printf "classification (2 workers) / disk space analysis: %.2fx (goal: within 1.5x)\n", c / s}'
awk -v c="$cls4_wall" -v s="$size_wall" 'BEGIN{printf "classification (4 workers) / disk space analysis: %.2fx\n", c / s}'
echo "engine figures of one run each:"
"$size" "$tree" --threads 8
"$cls" "$tree" --threads 8 --streams 2
stop_load
