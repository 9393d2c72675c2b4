#!/usr/bin/env bash
# Scanning beside the floor, fd and find: the scanner (bench_scan --only:
# one tree as one input, the engine side taking one file task at a time,
# and with --batch taking what is ready at once) at 1, 2, 4 and 8 threads,
# scan_floor (getdents64 + statx, N threads), `fdfind` with a size filter
# (so that it stats every file) and `find -printf` on the same tree of
# 200,000 files in 20,000 directories, interleaved over several rounds.
# Prints min and median files per second and the ratio floor / scanner
# (above 1 the scanner is slower). Builds in a Release tree (build/release).
#
#   bash bench/run_scan.sh [ROUNDS]     (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
command -v fdfind >/dev/null || { apt-get update -qq; DEBIAN_FRONTEND=noninteractive apt-get install -y -qq fd-find; }

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DHBK_BUILD_BENCH=ON >/dev/null
cmake --build build/release --target bench_scan scan_floor -j "${HBK_BENCH_JOBS:-3}" >/dev/null
scanner=$(find build/release -name bench_scan -type f -perm -u+x | head -1)
floor=$(find build/release -name scan_floor -type f -perm -u+x | head -1)

tree=/tmp/hbk_bench_scan_tree
# bench_scan makes the tree once (and times nothing more with --only).
"$scanner" --tree "$tree" --runs 1 --only 1,1 > /dev/null
find "$tree" > /dev/null

source bench/common.sh

declare -A times
labels=()
add() { local key=$1; shift; [[ " ${labels[*]} " == *" $key "* ]] || labels+=("$key"); times[$key]+="$(seconds "$@") "; }
for ((r = 0; r < rounds; r++)); do
    for n in 1 2 4 8; do
        add "floor_$n" "$floor" "$tree" "$n"
        add "scanner_$n" "$scanner" --tree "$tree" --runs 1 --only "1,$n"
        add "batched_$n" "$scanner" --tree "$tree" --runs 1 --only "1,$n" --batch 64
    done
    add fd_8 fdfind -uu -j 8 -S -100g . "$tree"
    add find_1 find "$tree" -printf '%s %T@ %p\n'
done

args=()
for key in "${labels[@]}"; do args+=("$key=${times[$key]}"); done
python3 - "${args[@]}" <<'PY'
import statistics, sys
files = 200000
data = {}
for a in sys.argv[1:]:
    key, values = a.split("=", 1)
    data[key] = [float(v) for v in values.split()]
print("files/s over %d rounds, interleaved (wall time; bench_scan's own time includes its start)" % len(data["find_1"]))
for key, s in data.items():
    print("%-12s best %8.0f  median %8.0f files/s  (min %.3f s, median %.3f s)" % (key, files / min(s), files / statistics.median(s), min(s), statistics.median(s)))
for n in (1, 2, 4, 8):
    f = statistics.median(data["floor_%d" % n])
    print("threads %d: scanner/floor %.2f, batched/floor %.2f" %
          (n, statistics.median(data["scanner_%d" % n]) / f, statistics.median(data["batched_%d" % n]) / f))
PY
