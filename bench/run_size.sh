#!/usr/bin/env bash
# Disk space analysis beside du, gdu and ncdu on the same tree: 200,000 files
# of varied sizes in 20,000 directories under a temporary directory, the
# cache warmed first, each tool's wall time and peak resident memory (GNU
# time) printed. Times bench_size
# of the build tree (HBK_BUILD, by default build/release; nothing is built).
#
#   bash bench/run_size.sh [--keep]   (--keep leaves the tree for profiling)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh

missing=()
for tool in gdu ncdu; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
[ -x /usr/bin/time ] || missing+=(time)
if [ ${#missing[@]} -gt 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

build_harbrook bench_size
bench=$(bench_program bench_size)

tree=$(mktemp -d "${TMPDIR:-/tmp}/hbk_size_bench.XXXXXX")
report=$(mktemp -d "${TMPDIR:-/tmp}/hbk_size_report.XXXXXX")
if [ "${1:-}" = "--keep" ]; then
    trap 'rm -rf "$report"; echo "tree kept: $tree"' EXIT
else
    trap 'rm -rf "$tree" "$report"' EXIT
fi

echo "generating 200,000 files in 20,000 directories under $tree ..."
python3 - "$tree" <<'PY'
import os, sys
root = sys.argv[1]
files = 0
block = b"x" * 65536
for t in range(100):
    top = os.path.join(root, "top_%03d" % t)
    os.mkdir(top)
    for s in range(200):
        d = top if s == 0 else os.path.join(top, "sub_%03d" % s)
        if s:
            os.mkdir(d)
        for f in range(10):
            # Sizes from empty to 60 kB, most of them small.
            size = (files * 7919) % 4096 if files % 10 else (files * 104729) % 61440
            with open(os.path.join(d, "file_%d.%s" % (f, ("dat", "txt", "log")[f % 3])), "wb") as out:
                out.write(block[:size])
            files += 1
print("%d files" % files)
PY

echo "warming the cache ..."
du -s "$tree" >/dev/null
find "$tree" >/dev/null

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
    printf "%-34s %8.2f s   %8d kB peak RSS   %6.0f bytes/file\n" "$name" "$best_wall" "$best_rss" \
        "$(awk -v r="$best_rss" 'BEGIN{print r * 1024 / 200000}')"
}

echo "best of 3 runs each (wall time, peak resident memory):"
measure "du -s" du -s "$tree"
measure "gdu --non-interactive" gdu --non-interactive --no-progress "$tree"
measure "ncdu -o /dev/null" ncdu -0 -o /dev/null "$tree"
measure "bench_size (8 threads, .qrp)" "$bench" "$tree" --threads 8 --out "$report/report.qrp"
"$bench" "$tree" --threads 8 --out "$report/report.qrp"
