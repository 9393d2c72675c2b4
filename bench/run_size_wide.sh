#!/usr/bin/env bash
# Disk space analysis beside du -s, gdu and ncdu, the tools interleaved
# round by round on the same tree, min and median wall time and the ratio of
# the real program (harbrook -analyze at its defaults) to each peer printed
# per tree; the engine alone (bench_size) is timed beside them. Before the
# rounds the program's totals (files and bytes) are checked against find's,
# and its whole tree (every directory's counts and sizes, every file, the
# owners' totals; bench/size_tree_lines.py of the native report) against its
# own run with one scanner thread: a wide directory read in parts by every
# worker, and a tree that every worker builds, give what one reader does.
# With --baseline an earlier harbrook's tree is compared the same way and it
# is timed beside as "baseline". Trees:
#   wide-N   one directory holding N subdirectories (one file each) and N
#            files (N = 40,000 and 400,000 by default);
#   files-M  M files, 100 per directory, 100 directories per level
#            (M = 100,000 and 1,000,000 by default).
# With --loaded, one CPU-bound loop a processor runs beside the timed rounds
# (every core busy). With
# --cold (root only: the caches are dropped before every run) the rounds are
# run once more from a cold cache (--cold-rounds, 3 by default). With
# --cpus LIST every timed program runs on those processors only (taskset -c
# LIST, e.g. 0,1 for a 2-core machine; harbrook then takes 2 as the machine's
# count). --tools names the programs timed (harbrook bench_size du gdu ncdu
# by default).
# Times harbrook and bench_size of the build tree (HBK_BUILD, by default build/release; nothing is built).
#
#   bash bench/run_size_wide.sh [--rounds R] [--wide "40000 400000"] [--files "100000 1000000"]
#                               [--threads T] [--keep] [--loaded] [--cold] [--cold-rounds R] [--trees DIR]
#                               [--cpus LIST] [--tools "harbrook gdu"] [--baseline OLD_HARBROOK]
# --trees DIR keeps the trees in DIR and uses those already there (wide-N,
# files-M), so that a second run (say --loaded) does not generate them again.
# HBK_BUILD names the build tree timed (build/release by default); nothing is built.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=5
wide_sizes="40000 400000"
file_sizes="100000 1000000"
threads=8
keep=0
loaded=0
cold=0
cold_rounds=3
trees=""
cpus=""
tools_list="harbrook bench_size du gdu ncdu"
baseline=""
while [ $# -gt 0 ]; do
    case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --wide) wide_sizes=$2; shift 2 ;;
    --files) file_sizes=$2; shift 2 ;;
    --threads) threads=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    --loaded) loaded=1; shift ;;
    --cold) cold=1; shift ;;
    --cold-rounds) cold_rounds=$2; shift 2 ;;
    --trees) trees=$2; shift 2 ;;
    --cpus) cpus=$2; shift 2 ;;
    --tools) tools_list=$2; shift 2 ;;
    --baseline) baseline=$(realpath "$2"); shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done

missing=()
for tool in gdu ncdu; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
[ -x /usr/bin/time ] || missing+=(time)
command -v taskset >/dev/null || missing+=(util-linux)
if [ ${#missing[@]} -gt 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

source bench/common.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/hbk_size_wide.XXXXXX")
# bench_size is needed only when it is timed.
bench=""
if [[ " $tools_list " == *" bench_size "* ]]; then
    use_harbrook "$work" bench_size
    bench=$(bench_program bench_size)
else
    use_harbrook "$work"
fi
[ -z "$baseline" ] || [ -x "$baseline" ] || { echo "no program $baseline" >&2; exit 1; }
[ -z "$baseline" ] || tools_list="$tools_list baseline"
# Every timed program on the processors asked for.
pin=()
[ -z "$cpus" ] || pin=(taskset -c "$cpus")
if [ "$cold" = 1 ] && ! can_drop_caches; then
    echo "(cold cache rounds skipped: dropping the caches needs root)"
    cold=0
fi
if [ -n "$trees" ]; then
    mkdir -p "$trees"
    trees=$(cd "$trees" && pwd)
    keep=1
else
    trees=$work
fi
if [ "$keep" = 1 ]; then
    trap 'stop_load; echo "trees kept under $trees"; [ "$trees" = "$work" ] || rm -rf "$work"' EXIT
else
    trap 'stop_load; rm -rf "$work"' EXIT
fi

make_wide() {  # dir N
    python3 - "$1" "$2" <<'PY'
import os, sys
root, n = sys.argv[1], int(sys.argv[2])
os.mkdir(root)
for i in range(n):
    d = os.path.join(root, "dir_%07d" % i)
    os.mkdir(d)
    with open(os.path.join(d, "inner"), "wb") as out:
        out.write(b"x" * (i % 3000))
    with open(os.path.join(root, "file_%07d" % i), "wb") as out:
        out.write(b"y" * (i % 5000))
PY
}

make_files() {  # dir M
    python3 - "$1" "$2" <<'PY'
import os, sys
root, m = sys.argv[1], int(sys.argv[2])
os.mkdir(root)
per_dir, fan = 100, 100
dirs = (m + per_dir - 1) // per_dir
block = b"z" * 4096
made = 0
for d in range(dirs):
    # directory d sits at top_<d // fan>/sub_<d % fan>
    path = os.path.join(root, "top_%05d" % (d // fan), "sub_%03d" % (d % fan))
    os.makedirs(path)
    for f in range(min(per_dir, m - made)):
        with open(os.path.join(path, "f%03d.dat" % f), "wb") as out:
            out.write(block[: (made * 7919) % 4096])
        made += 1
PY
}

# tree name command... : one wall time in seconds (GNU time), appended to
# $work/<tree>.<name>.wall (and the peak memory to .rss)
run_once() {
    local tree=$1 name=$2
    shift 2
    /usr/bin/time -o "$work/time.txt" -f "%e %M" "${pin[@]}" "$@" >/dev/null 2>&1 || echo "  ($name failed)" >&2
    # GNU time puts "Command exited with non-zero status N" before the figures.
    read -r wall rss <<< "$(tail -1 "$work/time.txt")"
    echo "$wall" >> "$work/$tree.$name.wall"
    echo "$rss" >> "$work/$tree.$name.rss"
}

tool_command() {  # tool path -> the command line
    case $1 in
    harbrook) echo "$HARBROOK -analyze -dir $2 -no_progress" ;;
    baseline) echo "$baseline -analyze -dir $2 -no_progress" ;;
    bench_size) echo "$bench $2 --threads $threads --runs 1" ;;
    du) echo "du -s $2" ;;
    gdu) echo "gdu --non-interactive --no-progress $2" ;;
    ncdu) echo "ncdu -0 -o /dev/null $2" ;;
    esac
}

# The tree of one run as sorted lines (every directory, file and owner).
tree_lines() {  # program path out [options]
    local program=$1 path=$2 out=$3
    shift 3
    "$program" -analyze -dir "$path" -no_progress -no_results -save_report "$work/tree.qrp" \
        -files_per_dir 1000000000 "$@" > /dev/null 2>&1 || true
    python3 bench/size_tree_lines.py "$work/tree.qrp" > "$out" || : > "$out"
    rm -f "$work/tree.qrp"
}

# The program's totals: its files against find's, its files and space with
# every scanner thread against one scanner thread; then its whole tree
# against its own with one scanner thread (and the baseline's).
check_totals() {  # path
    local path=$1 want one all
    want=$(find "$path" -type f | wc -l)
    "$HARBROOK" -analyze -dir "$path" -no_progress -scanners 1 > "$work/one.out" 2>&1 || true
    "$HARBROOK" -analyze -dir "$path" -no_progress > "$work/all.out" 2>&1 || true
    one=$(harbrook_totals "$work/one.out")
    all=$(harbrook_totals "$work/all.out")
    if [ "$all" = "$one" ] && [ "${all%% *}" = "$want" ]; then
        echo "  totals checked: $all (files, space) with 1 and with every scanner thread; find: $want files"
    else
        echo "  TOTALS DIFFER: find $want files, harbrook (1 scanner thread) $one, harbrook (defaults) $all"
    fi
    tree_lines "$HARBROOK" "$path" "$work/tree.all"
    tree_lines "$HARBROOK" "$path" "$work/tree.one" -scanners 1
    local against="1 scanner thread"
    [ -z "$baseline" ] || { tree_lines "$baseline" "$path" "$work/tree.base"; against="$against and the baseline"; }
    local lines differ=0 other
    lines=$(wc -l < "$work/tree.all")
    for other in "$work/tree.one" ${baseline:+"$work/tree.base"}; do
        cmp -s "$work/tree.all" "$other" || differ=1
    done
    if [ "$differ" = 0 ] && [ "$lines" -gt 1 ]; then
        echo "  trees checked: $lines lines (directories, files, owners) equal with every and $against"
    else
        echo "  TREES DIFFER (every scanner thread against $against):"
        for other in "$work/tree.one" ${baseline:+"$work/tree.base"}; do
            diff "$work/tree.all" "$other" | head -5
        done
    fi
}

bench_tree() {  # tree-name path file-count cache
    local tree=$1 path=$2 count=$3 cache=$4 n=$rounds
    [ "$cache" = cold ] && n=$cold_rounds
    echo "== $tree ($count files), $n rounds, $cache cache, $([ "$loaded" = 1 ] && echo "$(nproc) CPU-bound loops beside, one a processor" || echo "no added load")${cpus:+, on processors $cpus}"
    if [ "$cache" = hot ]; then
        check_totals "$path"
        du -s "$path" >/dev/null
        find "$path" >/dev/null
    fi
    [ "$loaded" = 1 ] && start_load "$(nproc)"
    echo "  load before the rounds:$(uptime | sed 's/.*load average//')"
    local tools
    read -r -a tools <<< "$tools_list"
    for round in $(seq "$n"); do
        for tool in "${tools[@]}"; do
            [ "$cache" = cold ] && drop_caches
            # shellcheck disable=SC2046
            run_once "$tree.$cache" "$tool" $(tool_command "$tool" "$path")
        done
    done
    echo "  load after the rounds:$(uptime | sed 's/.*load average//')"
    stop_load
    local pmin pmed prss
    read -r pmin pmed <<< "$(min_median "$work/$tree.$cache.harbrook.wall")"
    prss=$(sort -g "$work/$tree.$cache.harbrook.rss" | tail -1)
    printf "  %-10s %9s %9s %11s %13s %13s %13s\n" tool "min s" "median s" "peak kB" "harbrook/min" "harbrook/med" \
        "harbrook/kB"
    for tool in "${tools[@]}"; do
        local tmin tmed rss
        read -r tmin tmed <<< "$(min_median "$work/$tree.$cache.$tool.wall")"
        rss=$(sort -g "$work/$tree.$cache.$tool.rss" | tail -1)
        printf "  %-10s %9.3f %9.3f %11d %13s %13s %13s\n" "$tool" "$tmin" "$tmed" "$rss" \
            "$(ratio "$pmin" "$tmin")" "$(ratio "$pmed" "$tmed")" "$(ratio "$prss" "$rss")"
    done
}

bench_caches() {  # tree-name path file-count
    bench_tree "$1" "$2" "$3" hot
    [ "$cold" = 1 ] && bench_tree "$1" "$2" "$3" cold
    return 0
}

startup_table 20
echo
for n in $wide_sizes; do
    if [ ! -d "$trees/wide-$n" ]; then
        echo "generating wide-$n ..."
        make_wide "$trees/wide-$n" "$n"
    fi
    bench_caches "wide-$n" "$trees/wide-$n" $((2 * n))
    [ "$keep" = 1 ] || rm -rf "$trees/wide-$n"
done
for m in $file_sizes; do
    if [ ! -d "$trees/files-$m" ]; then
        echo "generating files-$m ..."
        make_files "$trees/files-$m" "$m"
    fi
    bench_caches "files-$m" "$trees/files-$m" "$m"
    [ "$keep" = 1 ] || rm -rf "$trees/files-$m"
done
