#!/usr/bin/env bash
# Scanning beside the floor, fd and find: the scanner (bench_scan --only:
# one tree as one input, the engine side taking one file task at a time,
# and with --batch taking what is ready at once) at 1, 2, 4 and 8 threads,
# scan_floor (getdents64 + statx, N threads), `fdfind` with a size filter
# (so that it stats every file) and `find -printf` on the same tree of
# 200,000 files in 20,000 directories, interleaved over several rounds.
# Prints min and median files per second, the median processor time per
# file (user + system) and the ratio scanner / floor (above 1 the scanner
# is slower), of the whole process (bench_scan's includes its start: the
# libraries and its engine's pool of 1,024 file tasks) and of the scan
# alone (the time each program reports: the floor's walk, bench_scan's from
# the scanner's start to the last task given back). With --loaded, 8
# CPU-bound processes run beside every round.
# Times bench_scan and scan_floor of the build tree (HBK_BUILD, by default build/release; nothing is built).
#
#   bash bench/run_scan.sh [--loaded] [ROUNDS]     (default 5 rounds)
set -euo pipefail
cd "$(dirname "$0")/.."
loaded=0
if [ "${1:-}" = "--loaded" ]; then
    loaded=1
    shift
fi
rounds=${1:-5}
missing=()
command -v fdfind >/dev/null || missing+=(fd-find)
[ -x /usr/bin/time ] || missing+=(time)
if [ ${#missing[@]} -gt 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

source bench/common.sh
scanner=$(bench_program bench_scan)
floor=$(bench_program scan_floor)

tree=/tmp/hbk_bench_scan_tree
# bench_scan makes the tree once (and times nothing more with --only).
"$scanner" --tree "$tree" --runs 1 --only 1,1 > /dev/null
find "$tree" > /dev/null

trap stop_load EXIT
[ "$loaded" = 1 ] && start_load 8

declare -A walls cpus scans
labels=()
timing=$(mktemp "${TMPDIR:-/tmp}/hbk_scan_time.XXXXXX")
output=$(mktemp "${TMPDIR:-/tmp}/hbk_scan_out.XXXXXX")
trap 'stop_load; rm -f "$timing" "$output"' EXIT
add() {
    local key=$1 wall cpu scan
    shift
    [[ " ${labels[*]} " == *" $key "* ]] || labels+=("$key")
    /usr/bin/time -o "$timing" -f "%e %U %S" "$@" > "$output" 2>/dev/null || true
    read -r wall cpu <<< "$(awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }' "$timing")"
    # The program's own time of the scan: "(S s)" of bench_scan, "S s" of
    # scan_floor; the whole run for the peers.
    scan=$(sed -n -e 's/.*(\([0-9.]*\) s).*/\1/p' -e 's/^[0-9]* files [0-9]* bytes \([0-9.]*\) s$/\1/p' "$output" | tail -1)
    walls[$key]+="$wall "
    cpus[$key]+="$cpu "
    scans[$key]+="${scan:-$wall} "
}
for ((r = 0; r < rounds; r++)); do
    for n in 1 2 4 8; do
        add "floor_$n" "$floor" "$tree" "$n"
        add "scanner_$n" "$scanner" --tree "$tree" --runs 1 --only "1,$n"
        add "batched_$n" "$scanner" --tree "$tree" --runs 1 --only "1,$n" --batch 64
    done
    add fd_8 fdfind -uu -j 8 -S -100g . "$tree"
    add find_1 find "$tree" -printf '%s %T@ %p\n'
done
stop_load

args=()
for key in "${labels[@]}"; do args+=("$key=${walls[$key]}=${cpus[$key]}=${scans[$key]}"); done
python3 - "$loaded" "${args[@]}" <<'PY'
import statistics, sys
files = 200000
loaded = sys.argv[1] == "1"
data, cpu, scan = {}, {}, {}
for a in sys.argv[2:]:
    key, walls, cpus, scans = a.split("=", 3)
    data[key] = [float(v) for v in walls.split()]
    cpu[key] = [float(v) for v in cpus.split()]
    scan[key] = [float(v) for v in scans.split()]
print("files/s over %d rounds, interleaved, %s (wall time; bench_scan's own time includes its start;"
      " the machine may be shared: compare medians)" % (len(data["find_1"]),
      "8 CPU-bound processes beside" if loaded else "no added load"))
for key, s in data.items():
    print("%-12s best %8.0f  median %8.0f files/s  (min %.3f s, median %.3f s; %.2f us CPU per file)" % (
        key, files / min(s), files / statistics.median(s), min(s), statistics.median(s),
        statistics.median(cpu[key]) * 1e6 / files))
for n in (1, 2, 4, 8):
    f = statistics.median(data["floor_%d" % n])
    fm = min(data["floor_%d" % n])
    print("threads %d: scanner/floor %.2f (min %.2f), batched/floor %.2f (min %.2f)" %
          (n, statistics.median(data["scanner_%d" % n]) / f, min(data["scanner_%d" % n]) / fm,
           statistics.median(data["batched_%d" % n]) / f, min(data["batched_%d" % n]) / fm))
print("the scan alone (the programs' own times; fd and find: whole runs):")
for key, s in scan.items():
    print("%-12s best %8.0f  median %8.0f files/s  (min %.3f s, median %.3f s)" % (
        key, files / min(s), files / statistics.median(s), min(s), statistics.median(s)))
for n in (1, 2, 4, 8):
    f = statistics.median(scan["floor_%d" % n])
    fm = min(scan["floor_%d" % n])
    print("threads %d, scan alone: scanner/floor %.2f (min %.2f), batched/floor %.2f (min %.2f)" %
          (n, statistics.median(scan["scanner_%d" % n]) / f, min(scan["scanner_%d" % n]) / fm,
           statistics.median(scan["batched_%d" % n]) / f, min(scan["batched_%d" % n]) / fm))
for peer in ("fd_8", "find_1"):
    p = statistics.median(data[peer])
    print("scanner_8 / %s %.2f, batched_8 / %s %.2f" % (peer, statistics.median(data["scanner_8"]) / p, peer,
          statistics.median(data["batched_8"]) / p))
PY
