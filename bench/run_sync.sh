#!/usr/bin/env bash
# File synchronization beside rsync and cp on one generated tree: N files
# (100,000 by default, 1 KiB to 4 MiB, about 2 GB) synced once, then 5% of
# them changed (modified, added, deleted, and a renamed directory). On
# copies of the same state it times Harbrook's plan (a preview scan) beside
# `rsync -a --delete --dry-run -i`, Harbrook's stream sync (`harbrook
# -sync`) beside `rsync -a --delete`, and the first full copy beside `rsync
# -a` and `cp -a`. First it checks that both plans name the same paths and
# that every result is `diff -r`-equal to the source. Prints wall time and
# peak memory (GNU time). Times harbrook and bench_sync
# of the build tree (HBK_BUILD, by default build/release; nothing is built).
# With --loaded every processor is kept busy beside the timed runs (one
# CPU-bound loop a processor, at normal priority), as on a machine whose
# cores all have other work.
#
#   bash bench/run_sync.sh [--files N] [--mb MB] [--keep] [--loaded]
# HBK_BUILD names the build tree timed (build/release by default); nothing is built.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh

files=100000
mb=2000
keep=0
loaded=0
while [ $# -gt 0 ]; do
    case $1 in
    --files) files=$2; shift 2 ;;
    --mb) mb=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    --loaded) loaded=1; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done

missing=()
command -v rsync >/dev/null || missing+=(rsync)
[ -x /usr/bin/time ] || missing+=(time)
if [ ${#missing[@]} -gt 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

harbrook=$(bench_program harbrook)
plan=$(bench_program bench_sync)

work=$(mktemp -d "${TMPDIR:-/tmp}/hbk_sync.XXXXXX")
if [ "$keep" = 1 ]; then
    trap 'stop_load; echo "trees kept under $work"' EXIT
else
    trap 'stop_load; rm -rf "$work"' EXIT
fi
export XDG_CONFIG_HOME=$work/config HOME=$work/home HARBROOK_STATE_DIR=$work/state HARBROOK_CONF_DIR=$work/conf
mkdir -p "$HOME" "$work/conf"
src=$work/src

echo "generating $files files (about $mb MB) ..."
python3 - "$src" "$files" "$mb" <<'PY'
import os, random, sys
root, count, mb = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rng = random.Random(40)
pool = os.urandom(4 * 1024 * 1024)
# Mostly small files (1 to 16 KiB) and one in a hundred large (up to 4 MiB),
# scaled so that the total is about mb.
large_share = 0.01
small_avg = 8.5 * 1024
large_avg = max((mb * 1048576 - count * (1 - large_share) * small_avg) / (count * large_share), 64 * 1024)
for i in range(count):
    if rng.random() < large_share:
        size = min(4 * 1048576, max(1024, int(rng.uniform(0.2, 1.8) * large_avg)))
    else:
        size = rng.randint(1024, 16 * 1024)
    d = os.path.join(root, "d%02d" % (i // 5000), "s%03d" % ((i // 50) % 100))
    os.makedirs(d, exist_ok=True)
    start = rng.randrange(0, len(pool) - 1)
    data = (pool[start:] + pool)[:size]
    with open(os.path.join(d, "f%06d.bin" % i), "wb") as out:
        out.write(data)
PY
du -sh "$src" | awk '{print "source: " $1}'

# Wall seconds and peak memory (KiB) of a command, its output to a file.
measure() {  # label outfile command...
    local label=$1 out=$2
    shift 2
    /usr/bin/time -o "$work/time" -f "%e %M" "$@" > "$out" 2> "$work/stderr" || {
        echo "$label failed:"; cat "$work/stderr"; exit 1; }
    read -r wall rss < "$work/time"
    printf "%-44s %8.2f s %10d KiB\n" "$label" "$wall" "$rss"
}
same_tree() {  # a b
    diff -r "$1" "$2" > /dev/null || { echo "DIFFERENT: $2"; diff -r "$1" "$2" | head; exit 1; }
}

if [ "$loaded" = 1 ]; then
    start_load "$(nproc)"
    echo "loaded: $(nproc) CPU-bound loops beside the runs, one a processor"
    machine_note
fi
echo
echo "== first full copy"
sync; measure "harbrook -sync" /dev/null "$harbrook" -sync -source "$src" -dest "$work/h"
sync; measure "rsync -a" /dev/null rsync -a "$src/" "$work/r/"
sync; measure "cp -a" /dev/null cp -a "$src" "$work/c"
same_tree "$src" "$work/h"; same_tree "$src" "$work/r"; same_tree "$src" "$work/c"

echo
echo "changing 5% ..."
python3 - "$src" "$files" <<'PY'
import os, random, sys, time
root, count = sys.argv[1], int(sys.argv[2])
rng = random.Random(41)
paths = sorted(os.path.join(dp, f) for dp, _, fs in os.walk(root) for f in fs)
n = len(paths) * 5 // 100
picked = rng.sample(paths, n)
later = time.time() + 60
for i, p in enumerate(picked):
    kind = i % 3
    if kind == 0:      # modified
        with open(p, "r+b") as f:
            f.write(os.urandom(512))
        os.utime(p, (later, later))
    elif kind == 1:    # deleted
        os.remove(p)
    else:              # added beside it
        q = p + ".new"
        with open(q, "wb") as f:
            f.write(os.urandom(rng.randint(1024, 65536)))
dirs = sorted(os.path.join(dp, d) for dp, ds, _ in os.walk(root) for d in ds if dp != root)
os.rename(dirs[len(dirs) // 2], dirs[len(dirs) // 2] + "_renamed")
PY

# The same synced state for each tool: reflink copies where the file system
# can, else plain copies.
for t in hp hs rp rs; do
    cp -a --reflink=auto "$work/h" "$work/$t"
done

echo
echo "== plan of the 5% change"
sync; measure "harbrook plan (preview scan)" "$work/hplan.txt" "$plan" plan "$src" "$work/hp"
sync; measure "rsync -a --delete --dry-run -i" "$work/rplan.raw" rsync -a --delete --dry-run -i "$src/" "$work/rp/"
# rsync's itemized paths: created or changed files and directories, deleted
# entries; compared as the set of paths each plan names.
awk '{ line = $0; sub(/^[^ ]+ +/, "", line); sub(/\/$/, "", line); if ($1 ~ /^\*deleting/ || $1 ~ /^[>c]f/ || $1 ~ /^cd/) print line }' \
    "$work/rplan.raw" | sort -u > "$work/rplan.txt"
sort -u "$work/hplan.txt" > "$work/hplan.sorted"
if diff -q "$work/hplan.sorted" "$work/rplan.txt" > /dev/null; then
    echo "plans name the same $(wc -l < "$work/rplan.txt") paths"
else
    echo "PLANS DIFFER:"; diff "$work/hplan.sorted" "$work/rplan.txt" | head -20; exit 1
fi

echo
echo "== sync of the 5% change"
sync; measure "harbrook -sync" /dev/null "$harbrook" -sync -source "$src" -dest "$work/hs"
sync; measure "rsync -a --delete" /dev/null rsync -a --delete "$src/" "$work/rs/"
same_tree "$src" "$work/hs"; same_tree "$src" "$work/rs"
echo "every result is diff -r equal to the source"
stop_load
