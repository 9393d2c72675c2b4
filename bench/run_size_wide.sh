#!/usr/bin/env bash
# Disk space analysis beside du -s, gdu and ncdu, the tools interleaved
# round by round on the same hot-cache tree, min and median wall time and
# the project's ratio to each peer printed per tree:
#   wide-N   one directory holding N subdirectories (one file each) and N
#            files (N = 40,000 and 400,000 by default);
#   files-M  M files, 100 per directory, 100 directories per level
#            (M = 100,000 and 1,000,000 by default).
# With --loaded, 8 CPU-bound processes run beside the timed rounds.
# Builds bench_size in a Release tree (build/release, bench target only).
#
#   bash bench/run_size_wide.sh [--rounds R] [--wide "40000 400000"] [--files "100000 1000000"]
#                               [--threads T] [--keep] [--loaded] [--trees DIR]
# --trees DIR keeps the trees in DIR and uses those already there (wide-N,
# files-M), so that a second run (say --loaded) does not generate them again.
# HBK_JOBS sets the build's parallel jobs (3 by default).
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=5
wide_sizes="40000 400000"
file_sizes="100000 1000000"
threads=8
keep=0
loaded=0
trees=""
while [ $# -gt 0 ]; do
    case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --wide) wide_sizes=$2; shift 2 ;;
    --files) file_sizes=$2; shift 2 ;;
    --threads) threads=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    --loaded) loaded=1; shift ;;
    --trees) trees=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done

missing=()
for tool in gdu ncdu; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
[ -x /usr/bin/time ] || missing+=(time)
if [ ${#missing[@]} -gt 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DHBK_BUILD_BENCH=ON >/dev/null
cmake --build build/release -j "${HBK_JOBS:-3}" --target bench_size >/dev/null
bench=build/release/bench/bench_size
[ -x "$bench" ] || bench=$(find build/release -name bench_size -type f -perm -u+x | head -1)

source bench/common.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/hbk_size_wide.XXXXXX")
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

# name command... : one wall time in seconds (GNU time), appended to $work/<tree>.<name>
run_once() {
    local tree=$1 name=$2
    shift 2
    /usr/bin/time -o "$work/time.txt" -f "%e %M" "$@" >/dev/null 2>&1 || echo "  ($name failed)" >&2
    read -r wall rss < "$work/time.txt"
    echo "$wall" >> "$work/$tree.$name.wall"
    echo "$rss" >> "$work/$tree.$name.rss"
}

stats() {  # file -> "min median"
    sort -g "$1" | awk '{v[NR]=$1} END {m = (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2; printf "%.3f %.3f", v[1], m}'
}

bench_tree() {  # tree-name path file-count
    local tree=$1 path=$2 count=$3
    echo "== $tree ($count files), $rounds rounds, cache warmed, $([ "$loaded" = 1 ] && echo "8 CPU-bound processes beside" || echo "no added load")"
    du -s "$path" >/dev/null
    find "$path" >/dev/null
    [ "$loaded" = 1 ] && start_load 8
    echo "  load before the rounds:$(uptime | sed 's/.*load average//')"
    local tools=(project du gdu ncdu)
    for round in $(seq "$rounds"); do
        for tool in "${tools[@]}"; do
            case $tool in
            project) run_once "$tree" project "$bench" "$path" --threads "$threads" --runs 1 ;;
            du) run_once "$tree" du du -s "$path" ;;
            gdu) run_once "$tree" gdu gdu --non-interactive --no-progress "$path" ;;
            ncdu) run_once "$tree" ncdu ncdu -0 -o /dev/null "$path" ;;
            esac
        done
    done
    echo "  load after the rounds:$(uptime | sed 's/.*load average//')"
    stop_load
    local pmin pmed
    read -r pmin pmed <<< "$(stats "$work/$tree.project.wall")"
    printf "  %-8s %9s %9s %11s %12s %12s\n" tool "min s" "median s" "peak kB" "project/min" "project/med"
    for tool in "${tools[@]}"; do
        local tmin tmed rss
        read -r tmin tmed <<< "$(stats "$work/$tree.$tool.wall")"
        rss=$(sort -g "$work/$tree.$tool.rss" | tail -1)
        printf "  %-8s %9.3f %9.3f %11d %12s %12s\n" "$tool" "$tmin" "$tmed" "$rss" \
            "$(awk -v a="$pmin" -v b="$tmin" 'BEGIN{printf (b > 0 ? "%.2f" : "-"), a / b}')" \
            "$(awk -v a="$pmed" -v b="$tmed" 'BEGIN{printf (b > 0 ? "%.2f" : "-"), a / b}')"
    done
}

for n in $wide_sizes; do
    if [ ! -d "$trees/wide-$n" ]; then
        echo "generating wide-$n ..."
        make_wide "$trees/wide-$n" "$n"
    fi
    bench_tree "wide-$n" "$trees/wide-$n" $((2 * n))
    [ "$keep" = 1 ] || rm -rf "$trees/wide-$n"
done
for m in $file_sizes; do
    if [ ! -d "$trees/files-$m" ]; then
        echo "generating files-$m ..."
        make_files "$trees/files-$m" "$m"
    fi
    bench_tree "files-$m" "$trees/files-$m" "$m"
    [ "$keep" = 1 ] || rm -rf "$trees/files-$m"
done
