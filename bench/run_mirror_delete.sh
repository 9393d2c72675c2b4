#!/usr/bin/env bash
# A mirror's deletions beside rsync: the mirror of an empty source over a
# tree of N small files (100,000 by default, 0 to 4 KiB, in about 1,100
# directories), `harbrook -sync -sync_mode SD -sync_allow_emptied` beside
# `rsync -a --delete`, each run on a fresh copy of the same tree (made
# before the run, not timed). With HBK_BEFORE naming a second build tree
# (the commit before a change) its harbrook runs too, in the same rounds;
# the order of the programs turns from round to round. Every run must leave
# the destination empty. Prints the load average, the medians of wall and
# processor time (user + system, GNU time) and the ratios to rsync. With
# --strace it also counts the system calls of one run of each program
# (`strace -f -c`) and prints them per deleted file. Each copy is written
# to the disk (`sync -f`) before the run, as a mirror's old files are;
# with --unflushed it is not (the deletions then find most files' data not
# written yet, and the disk waits less). With --load N, N busy loops run
# beside the timed rounds (a machine whose processors are busy). With
# --probe the rounds also time bench/remove_threads.c (a statx and an
# unlink a file, nothing else) on 1 thread, 2 threads free, and 2 and 3
# threads held to one processor: what threads cost the kernel's deletions,
# apart from either program.
#
#   bash bench/run_mirror_delete.sh [--files N] [--rounds R] [--strace] [--unflushed] [--load N] [--probe] [--keep]
# HBK_BUILD names the build tree timed (build/release by default), HBK_BEFORE
# the one beside it (none by default); nothing is built.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh

files=100000
rounds=5
trace=0
flush=1
keep=0
load=0
probe=0
while [ $# -gt 0 ]; do
    case $1 in
    --files) files=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --strace) trace=1; shift ;;
    --unflushed) flush=0; shift ;;
    --load) load=$2; shift 2 ;;
    --probe) probe=1; shift ;;
    --keep) keep=1; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done

missing=()
command -v rsync >/dev/null || missing+=(rsync)
[ -x /usr/bin/time ] || missing+=(time)
[ "$trace" = 0 ] || command -v strace >/dev/null || missing+=(strace)
[ "$probe" = 0 ] || command -v cc >/dev/null || missing+=(gcc)
if [ ${#missing[@]} -gt 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

now=$(bench_program harbrook)
before=
if [ -n "${HBK_BEFORE:-}" ]; then
    before=$(HBK_BUILD=$HBK_BEFORE bench_program harbrook)
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/hbk_mirror_delete.XXXXXX")
if [ "$keep" = 1 ]; then
    trap 'stop_load; echo "trees kept under $work"' EXIT
else
    trap 'stop_load; rm -rf "$work"' EXIT
fi
use_harbrook "$work"
mkdir -p "$work/empty"

echo "generating $files files of 0 to 4 KiB ..."
python3 - "$work/tree" "$files" <<'PY'
import os, random, sys
root, count = sys.argv[1], int(sys.argv[2])
rng = random.Random(135)
pool = os.urandom(8192)
# 11 directories of 100 each: 1,100 directories of files (and 11 above).
per_dir = max(1, -(-count // 1100))
for i in range(count):
    leaf = i // per_dir
    d = os.path.join(root, "d%02d" % (leaf // 100), "s%03d" % (leaf % 100))
    os.makedirs(d, exist_ok=True)
    size = rng.randint(0, 4096)
    with open(os.path.join(d, "f%06d.dat" % i), "wb") as out:
        out.write(pool[:size])
PY
echo "directories: $(find "$work/tree" -type d | wc -l), files: $(find "$work/tree" -type f | wc -l)"

# The destination for one run: a copy of the tree.
fresh() {
    rm -rf "$work/dest"
    cp -a "$work/tree" "$work/dest"
    [ "$flush" = 0 ] || sync -f "$work/dest"
}

# The command of a program: "now", "before" or "rsync".
command_of() {
    case $1 in
    now) echo "$now -sync -source $work/empty -dest $work/dest -sync_mode SD -sync_allow_emptied -no_progress" ;;
    before) echo "$before -sync -source $work/empty -dest $work/dest -sync_mode SD -sync_allow_emptied -no_progress" ;;
    rsync) echo "rsync -a --delete $work/empty/ $work/dest/" ;;
    probe-*) echo "$work/remove_threads $(echo "$1" | cut -d- -f2) $(echo "$1" | cut -d- -f3) $work/dest" ;;
    esac
}

# Fails unless the run left the destination empty.
check_empty() {
    local left
    left=$(find "$work/dest" -mindepth 1 | wc -l)
    if [ "$left" != 0 ]; then
        echo "$1 left $left entries in the destination" >&2
        exit 1
    fi
}

programs=(now rsync)
[ -z "$before" ] || programs=(now before rsync)
if [ "$probe" = 1 ]; then
    cc -O2 -o "$work/remove_threads" bench/remove_threads.c -lpthread
    programs+=(probe-1-0 probe-2-0 probe-2-1 probe-3-1)
fi
echo "$(machine_note), $rounds interleaved rounds$([ "$flush" = 1 ] || echo ", copies not flushed")"
echo "uptime at the start: $(uptime)"
for program in "${programs[@]}"; do
    # One run each first, not counted (caches, the loader), and checked.
    fresh
    $(command_of "$program") > /dev/null 2>&1 || true
    check_empty "$program"
    : > "$work/$program.wall"
    : > "$work/$program.cpu"
done
[ "$load" = 0 ] || start_load "$load"
[ "$load" = 0 ] || echo "$load busy loops beside the rounds"
for ((round = 0; round < rounds; round++)); do
    count=${#programs[@]}
    for ((i = 0; i < count; i++)); do
        program=${programs[$(((i + round) % count))]}
        fresh
        read -r wall cpu < <(wall_cpu $(command_of "$program"))
        check_empty "$program"
        echo "$wall" >> "$work/$program.wall"
        echo "$cpu" >> "$work/$program.cpu"
    done
done
echo "uptime at the end: $(uptime)"
stop_load

median() {
    min_median "$1" | cut -d' ' -f2
}
rsync_wall=$(median "$work/rsync.wall")
rsync_cpu=$(median "$work/rsync.cpu")
echo
echo "| program | wall s | CPU s | wall / rsync | CPU / rsync |"
echo "|---|---|---|---|---|"
for program in "${programs[@]}"; do
    wall=$(median "$work/$program.wall")
    cpu=$(median "$work/$program.cpu")
    name=$program
    [ "$program" != now ] || name="harbrook (this build)"
    [ "$program" != before ] || name="harbrook (HBK_BEFORE)"
    [ "$program" != rsync ] || name="rsync -a --delete"
    case $program in
    probe-*-0) name="remove_threads, $(echo "$program" | cut -d- -f2) thread(s)" ;;
    probe-*-1) name="remove_threads, $(echo "$program" | cut -d- -f2) threads on one processor" ;;
    esac
    echo "| $name | $wall | $cpu | $(ratio "$wall" "$rsync_wall") | $(ratio "$cpu" "$rsync_cpu") |"
done

if [ "$trace" = 1 ]; then
    echo
    echo "system calls per deleted file (strace -f -c, one run each; $files files)"
    for program in "${programs[@]}"; do
        fresh
        strace -f -c -o "$work/$program.strace" $(command_of "$program") > /dev/null 2>&1 || true
        check_empty "$program"
        # The calls of at least one in a hundred files, the most first.
        echo "$program: $(awk -v n="$files" '$1 ~ /^[0-9.]+$/ && NF >= 5 && $NF != "total" && $4 / n >= 0.01 {
                printf "%d %s %.2f\n", $4, $NF, $4 / n }' "$work/$program.strace" |
            sort -rn | awk '{ out = out (out ? ", " : "") $2 " " $3 } END { print out }')"
    done
fi
