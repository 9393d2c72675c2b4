#!/usr/bin/env bash
# File copy beside cp -a and rsync -a on the same generated trees: N small
# files (100,000 by default, 1 to 64 KiB) and L large files (20 of 1 GiB by
# default). Each tree is copied by `harbrook -copy` to one destination and to
# two (`-dest D1;D2`), with and without verification (`-verify`), and by
# `cp -a` and `rsync -a` (once per destination for two), hot cache and, as
# root with --cold, cold cache (caches dropped before each run). Every
# result is checked with `diff -r` against the source first. Prints wall
# time, peak memory (GNU time) and the ratio to cp -a. Uses
# the harbrook of HBK_BUILD (build/release by default); nothing is built.
# With --loaded every processor is kept busy beside the timed runs (one
# CPU-bound loop a processor, at normal priority), as on a machine whose
# cores all have other work.
#
#   bash bench/run_copy.sh [--files N] [--large L] [--large-mb MB] [--cold] [--keep] [--loaded]
# HBK_BUILD names the build tree timed (build/release by default); nothing is built.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh

files=100000
large=20
large_mb=1024
cold=0
keep=0
loaded=0
while [ $# -gt 0 ]; do
    case $1 in
    --files) files=$2; shift 2 ;;
    --large) large=$2; shift 2 ;;
    --large-mb) large_mb=$2; shift 2 ;;
    --cold) cold=1; shift ;;
    --keep) keep=1; shift ;;
    --loaded) loaded=1; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
if [ "$cold" = 1 ] && ! can_drop_caches; then
    echo "--cold needs root (writes /proc/sys/vm/drop_caches)" >&2
    exit 2
fi

missing=()
command -v rsync >/dev/null || missing+=(rsync)
[ -x /usr/bin/time ] || missing+=(time)
if [ ${#missing[@]} -gt 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

build_harbrook
harbrook=$HARBROOK

work=$(mktemp -d "${TMPDIR:-/tmp}/hbk_copy.XXXXXX")
if [ "$keep" = 1 ]; then
    trap 'stop_load; echo "trees kept under $work"' EXIT
else
    trap 'stop_load; rm -rf "$work"' EXIT
fi
export XDG_CONFIG_HOME=$work/config HOME=$work/home HARBROOK_STATE_DIR=$work/state HARBROOK_CONF_DIR=$work/conf
mkdir -p "$HOME" "$work/conf"

echo "generating $files small files (1-64 KiB) and $large files of $large_mb MiB ..."
python3 - "$work/small" "$files" "$work/large" "$large" "$large_mb" <<'PY'
import os, random, sys
small, count, large, lcount, lmb = sys.argv[1], int(sys.argv[2]), sys.argv[3], int(sys.argv[4]), int(sys.argv[5])
rng = random.Random(41)
pool = os.urandom(1 << 20)
for i in range(count):
    d = os.path.join(small, "d%03d" % (i % 500), "e%02d" % (i % 17))
    os.makedirs(d, exist_ok=True)
    size = rng.randint(1024, 65536)
    start = rng.randint(0, len(pool) - size)
    with open(os.path.join(d, "f%06d.bin" % i), "wb") as f:
        f.write(pool[start:start + size])
os.makedirs(large, exist_ok=True)
for i in range(lcount):
    with open(os.path.join(large, "big%02d.bin" % i), "wb") as f:
        for _ in range(lmb):
            f.write(pool)
PY
sync

measure() {  # label command...
    local label=$1
    shift
    [ "$cold" = 1 ] && drop_caches
    /usr/bin/time -o "$work/time" -f "%e %M" "$@" > "$work/out" 2> "$work/err" || {
        echo "$label failed:" >&2
        tail -5 "$work/out" "$work/err" >&2
        exit 1
    }
    read -r wall rss < "$work/time"
    printf "  %-40s %9.2f s %9d KiB\n" "$label" "$wall" "$rss"
    LAST=$wall
}

check() {  # source copy
    diff -r "$1" "$2" > /dev/null || { echo "DIFFERENT: $2" >&2; exit 1; }
}

if [ "$loaded" = 1 ]; then
    start_load "$(nproc)"
    echo "loaded: $(nproc) CPU-bound loops beside the runs, one a processor"
    machine_note
fi
for tree in small large; do
    src=$work/$tree
    echo
    echo "== $tree tree ($(du -sh "$src" | cut -f1)), $( [ "$cold" = 1 ] && echo cold || echo hot ) cache"
    out=$work/out_$tree
    rm -rf "$out"; mkdir -p "$out"
    mkdir -p "$out/cp" "$out/c1" "$out/c2"
    measure "cp -a" cp -a "$src" "$out/cp/"; cp_one=$LAST
    check "$src" "$out/cp/$tree"; rm -rf "$out/cp"
    measure "rsync -a" rsync -a "$src" "$out/rs/"
    check "$src" "$out/rs/$tree"; rm -rf "$out/rs"
    measure "harbrook -copy" "$harbrook" -copy -dir "$src" -dest "$out/h" -no_progress; h_one=$LAST
    check "$src" "$out/h/$tree"; rm -rf "$out/h"
    measure "harbrook -copy -verify" "$harbrook" -copy -dir "$src" -dest "$out/hv" -verify -no_progress; hv_one=$LAST
    check "$src" "$out/hv/$tree"; rm -rf "$out/hv"
    measure "cp -a, two destinations" sh -c "cp -a '$src' '$out/c1/' && cp -a '$src' '$out/c2/'"; cp_two=$LAST
    check "$src" "$out/c2/$tree"
    rm -rf "$out/c1" "$out/c2"
    measure "rsync -a, two destinations" sh -c "rsync -a '$src' '$out/r1/' && rsync -a '$src' '$out/r2/'"
    rm -rf "$out/r1" "$out/r2"
    measure "harbrook -copy, two destinations" "$harbrook" -copy -dir "$src" -dest "$out/h1;$out/h2" -no_progress
    h_two=$LAST
    check "$src" "$out/h1/$tree"; check "$src" "$out/h2/$tree"; rm -rf "$out/h1" "$out/h2"
    measure "harbrook -copy -verify, two destinations" "$harbrook" -copy -dir "$src" -dest "$out/v1;$out/v2" -verify -no_progress
    check "$src" "$out/v1/$tree"; check "$src" "$out/v2/$tree"; rm -rf "$out/v1" "$out/v2"
    echo "  harbrook / cp -a: one destination $(ratio "$h_one" "$cp_one"), two $(ratio "$h_two" "$cp_two");" \
        "verification costs $(ratio "$hv_one" "$h_one") x the copy"
done
stop_load
