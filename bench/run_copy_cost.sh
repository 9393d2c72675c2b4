#!/usr/bin/env bash
# What a copy and a first mirror cost beside cp -a and rsync -a --delete, the
# commands as a user types them with their defaults, hot cache: a tree of N
# small files (100,000 by default, 1 to 48 KiB in directories of 100) and
# one of 4 files of 256 MiB, each copied by `harbrook -copy -dir T -dest D`
# and by `cp -a T D`, and the small tree mirrored by `harbrook -sync -source
# T -dest D` and by `rsync -a --delete T/ D/` into a new destination. Every
# copy is checked with diff -r against its source first. Then R interleaved
# rounds (bench/pair_rounds.py, the destination removed before each run):
# wall and processor time of both, and the ratios. The two copies are timed
# once more with the written data flushed after each (`sync -f` of the
# destination's file system, both sides alike): cp leaves its writes to the
# kernel's write-back, while harbrook flushes a large file before it renames
# it into place.
#
#   bash bench/run_copy_cost.sh [--files N] [--rounds R]   (default 3 rounds)
# HBK_BUILD names the release tree (default build/release); HARBROOK names
# the program instead.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh

files=100000
rounds=3
while [ $# -gt 0 ]; do
    case $1 in
    --files) files=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
if ! command -v rsync > /dev/null; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq rsync > /dev/null
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/hbk_copycost.XXXXXX")
trap 'rm -rf "$work"' EXIT
if [ -n "${HARBROOK:-}" ]; then
    export XDG_CONFIG_HOME=$work/config HOME=$work/home HARBROOK_STATE_DIR=$work/state HARBROOK_CONF_DIR=$work/conf
    mkdir -p "$XDG_CONFIG_HOME" "$HOME" "$HARBROOK_STATE_DIR" "$HARBROOK_CONF_DIR"
else
    use_harbrook "$work"
fi
echo "Generating $files small files and 4 files of 256 MiB under $work ..."
python3 - "$work/small" "$files" "$work/large" <<'PY'
import os, random, sys
small, count, large = sys.argv[1], int(sys.argv[2]), sys.argv[3]
random.seed(3)
blob = os.urandom(1 << 16)
for i in range(count):
    path = "%s/d%d" % (small, i // 100)
    if i % 100 == 0:
        os.makedirs(path, exist_ok=True)
    with open("%s/f%d.bin" % (path, i), "wb") as out:
        out.write(blob[:random.randint(1024, 49152)])
os.makedirs(large, exist_ok=True)
for i in range(4):
    with open("%s/big%d.bin" % (large, i), "wb") as out:
        for _ in range(256):
            out.write(os.urandom(1 << 20))
PY
sync
out=$work/out
fresh="rm -rf $out; mkdir -p $out"

# The copies are the source's, byte for byte.
for tree in small large; do
    eval "$fresh"
    "$HARBROOK" -copy -dir "$work/$tree" -dest "$out" -no_progress > /dev/null
    diff -r "$work/$tree" "$out/$tree" > /dev/null || { echo "harbrook -copy of $tree differs" >&2; exit 1; }
done
eval "$fresh"
"$HARBROOK" -sync -source "$work/small" -dest "$out/m" > /dev/null
diff -r "$work/small" "$out/m" > /dev/null || { echo "harbrook -sync differs" >&2; exit 1; }
echo "the copies and the mirror equal their sources (diff -r)"
machine_note
python3 bench/pair_rounds.py --header --rounds "$rounds" --before-each "$fresh" \
    --name "copy of $files small files" --peer-name "cp -a" \
    --ours "$HARBROOK -copy -dir $work/small -dest $out -no_progress" --peer "cp -a $work/small $out"
python3 bench/pair_rounds.py --rounds "$rounds" --before-each "$fresh" \
    --name "copy of 4 x 256 MiB" --peer-name "cp -a" \
    --ours "$HARBROOK -copy -dir $work/large -dest $out -no_progress" --peer "cp -a $work/large $out"
for tree in small large; do
    [ $tree = small ] && label="$files small files" || label="4 x 256 MiB"
    python3 bench/pair_rounds.py --rounds "$rounds" --before-each "$fresh" \
        --name "copy of $label, then sync -f" --peer-name "cp -a + sync -f" \
        --ours "sh -c '$HARBROOK -copy -dir $work/$tree -dest $out -no_progress; sync -f $out'" \
        --peer "sh -c 'cp -a $work/$tree $out && sync -f $out'"
done
python3 bench/pair_rounds.py --rounds "$rounds" --before-each "$fresh" \
    --name "sync, first mirror of the $files files" --peer-name "rsync -a --delete" \
    --ours "$HARBROOK -sync -source $work/small -dest $out/m" --peer "rsync -a --delete $work/small/ $out/m/"
