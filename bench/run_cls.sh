#!/usr/bin/env bash
# File classification (record mode, the default plug-in) beside the disk
# space analysis of the same tree in the same run: N files (200,000 by
# default) of varied extensions, 10 per directory, under a temporary
# directory, the cache warmed first.
#
# First the real program: harbrook -classify beside harbrook -analyze at the
# defaults and at 1, 4 and 8 workers, and one per processor on a machine of
# more than 8 (-scanners W for both, -workers W for the classification),
# rounds interleaved, median wall times and their ratio. Before the rounds
# the classification's results are checked: the same classes, counts, sizes
# and files (the CSV report, sorted) at 1 worker and at every worker, and
# the same total files as the analysis.
# Then the engines alone (bench_cls, bench_size), best of three runs each:
# both scan with 8 scanner threads in the high-performance scan mode; the
# classification runs with 2 workers, and once more with 4.
# Times harbrook, bench_cls and bench_size of the build tree (HBK_BUILD, by default build/release; nothing is built);
# HARBROOK names another harbrook to time instead (BENCH_CLS and BENCH_SIZE
# the engine programs; without them the engine part is left out). Besides
# the median wall times the median CPU times (user + system) are printed:
# the fairer figure on a busy machine.
#
#   bash bench/run_cls.sh [--files N] [--rounds R] [--keep] [--loaded]
#   --keep leaves the tree for profiling; --loaded runs 8 CPU-bound
#   processes beside the timed runs.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/common.sh
keep=0
loaded=0
files=200000
rounds=5
while [ $# -gt 0 ]; do
    case "$1" in
    --keep) keep=1; shift ;;
    --loaded) loaded=1; shift ;;
    --files) files=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    *) echo "usage: $0 [--files N] [--rounds R] [--keep] [--loaded]" >&2; exit 2 ;;
    esac
done

[ -x /usr/bin/time ] || { apt-get update -qq; DEBIAN_FRONTEND=noninteractive apt-get install -y -qq time; }

tree=$(mktemp -d "${TMPDIR:-/tmp}/hbk_cls_bench.XXXXXX")
report=$(mktemp -d "${TMPDIR:-/tmp}/hbk_cls_report.XXXXXX")
if [ -n "${HARBROOK:-}" ]; then
    export XDG_CONFIG_HOME=$report/config HOME=$report/home HARBROOK_STATE_DIR=$report/state HARBROOK_CONF_DIR=$report/conf
    mkdir -p "$XDG_CONFIG_HOME" "$HOME" "$HARBROOK_STATE_DIR" "$HARBROOK_CONF_DIR"
    cls=${BENCH_CLS:-}
    size=${BENCH_SIZE:-}
else
    use_harbrook "$report" bench_cls bench_size
    cls=$(bench_program bench_cls)
    size=$(bench_program bench_size)
fi
if [ "$keep" = 1 ]; then
    trap 'stop_load; rm -rf "$report"; echo "tree kept: $tree"' EXIT
else
    trap 'stop_load; rm -rf "$tree" "$report"' EXIT
fi

echo "generating $files files, 10 per directory, under $tree ..."
python3 - "$tree" "$files" <<'PY'
import os, sys
root, wanted = sys.argv[1], int(sys.argv[2])
files = 0
block = b"x" * 65536
exts = ("txt", "doc", "pdf", "jpg", "mp3", "zip", "cpp", "xml", "log", "dat", "png", "xlsx", "bin", "qzx")
for t in range((wanted + 1999) // 2000):
    top = os.path.join(root, "top_%03d" % t)
    os.mkdir(top)
    for s in range(200):
        d = top if s == 0 else os.path.join(top, "sub_%03d" % s)
        if s:
            os.mkdir(d)
        for f in range(min(10, wanted - files)):
            size = (files * 7919) % 4096 if files % 10 else (files * 104729) % 61440
            with open(os.path.join(d, "file_%d.%s" % (f, exts[files % len(exts)])), "wb") as out:
                out.write(block[:size])
            files += 1
print("%d files" % files)
PY

echo "warming the cache ..."
find "$tree" >/dev/null
"$HARBROOK" -analyze -dir "$tree" -no_progress >/dev/null 2>&1 || true

# ---- the real program
sorted_csv() {  # csv -> its rows without the heading and the run's date, time and speed, sorted
    tail -n +2 "$1" | grep -Ev '^(Date|Time|Performance|Process Time),' | LC_ALL=C sort
}
echo "== checking the classification's results"
"$HARBROOK" -classify -dir "$tree" -no_progress -scanners 1 -workers 1 -files_per_class 1000000 \
    -save_csv_report "$report/one.csv" \
    > "$report/one.out" 2>&1 || true
"$HARBROOK" -classify -dir "$tree" -no_progress -files_per_class 1000000 -save_csv_report "$report/all.csv" \
    > "$report/all.out" 2>&1 || true
"$HARBROOK" -analyze -dir "$tree" -no_progress > "$report/analyze.out" 2>&1 || true
if [ -s "$report/one.csv" ] && cmp -s <(sorted_csv "$report/one.csv") <(sorted_csv "$report/all.csv"); then
    echo "  the CSV reports at 1 worker and at the default workers hold the same rows ($(($(wc -l < "$report/one.csv") - 1)))"
else
    echo "  CLASSIFICATION DIFFERS between 1 worker and the default workers:"
    diff <(sorted_csv "$report/one.csv") <(sorted_csv "$report/all.csv") | head -5 | sed 's/^/    /'
fi
cls_files=$(harbrook_totals "$report/all.out" | cut -d' ' -f1)
size_files=$(harbrook_totals "$report/analyze.out" | cut -d' ' -f1)
if [ "$cls_files" = "$size_files" ] && [ "$cls_files" = "$files" ]; then
    echo "  total files: $cls_files in the classification and in the analysis"
else
    echo "  TOTAL FILES DIFFER: classification $cls_files, analysis $size_files, generated $files"
fi

echo "== harbrook -classify beside harbrook -analyze, $rounds interleaved rounds, $([ "$loaded" = 1 ] && echo "8 CPU-bound processes beside" || echo "no added load")"
[ "$loaded" = 1 ] && start_load 8
echo "  load before the rounds:$(uptime | sed 's/.*load average//')"
# "defaults" runs both commands without thread options (what a user gets);
# a machine of more than 8 processors also runs one worker per processor.
counts="defaults 1 4 8"
[ "$(nproc)" -gt 8 ] && counts="$counts $(nproc)"
for round in $(seq "$rounds"); do
    for w in $counts; do
        scan=(-scanners "$w")
        work=(-scanners "$w" -workers "$w")
        if [ "$w" = defaults ]; then
            scan=()
            work=()
        fi
        /usr/bin/time -o "$report/time.txt" -f "%e %U %S" "$HARBROOK" -analyze -dir "$tree" -no_progress \
            "${scan[@]}" >/dev/null 2>&1 || echo "  (analyze failed)" >&2
        cut -d' ' -f1 "$report/time.txt" >> "$report/analyze.$w"
        awk '{print $2 + $3}' "$report/time.txt" >> "$report/analyze_cpu.$w"
        /usr/bin/time -o "$report/time.txt" -f "%e %U %S" "$HARBROOK" -classify -dir "$tree" -no_progress \
            "${work[@]}" >/dev/null 2>&1 || echo "  (classify failed)" >&2
        cut -d' ' -f1 "$report/time.txt" >> "$report/classify.$w"
        awk '{print $2 + $3}' "$report/time.txt" >> "$report/classify_cpu.$w"
    done
done
echo "  load after the rounds:$(uptime | sed 's/.*load average//')"
stop_load
printf "  %-9s %16s %16s %22s %14s %14s %10s\n" workers "analyze median s" "classify median s" "classify/analyze" \
    "analyze CPU s" "classify CPU s" "CPU ratio"
for w in $counts; do
    a=$(min_median "$report/analyze.$w" | cut -d' ' -f2)
    c=$(min_median "$report/classify.$w" | cut -d' ' -f2)
    ac=$(min_median "$report/analyze_cpu.$w" | cut -d' ' -f2)
    cc=$(min_median "$report/classify_cpu.$w" | cut -d' ' -f2)
    printf "  %-9s %16.3f %16.3f %22s %14.3f %14.3f %10s\n" "$w" "$a" "$c" "$(ratio "$c" "$a") (goal: within 1.3x)" \
        "$ac" "$cc" "$(ratio "$cc" "$ac")"
done
if [ -z "$cls" ] || [ -z "$size" ]; then
    echo "engines alone: left out (BENCH_CLS and BENCH_SIZE not given)"
    exit 0
fi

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
        "$(awk -v w="$best_wall" -v n="$files" 'BEGIN{print (w > 0 ? n / w : 0)}')" "$best_rss" >&2
    echo "$best_wall"
}

echo "== the engines alone: best of 3 runs each (wall time of the whole process, files per second, peak resident memory), $([ "$loaded" = 1 ] && echo "8 CPU-bound processes beside" || echo "no added load"), load average: $(cut -d' ' -f1-3 /proc/loadavg):"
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
