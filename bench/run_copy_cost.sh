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
# it into place. With --loaded every processor is kept busy beside the
# rounds (one CPU-bound loop a processor, at normal priority), as on a
# machine whose cores all have other work.
#
#   bash bench/run_copy_cost.sh [--files N] [--rounds R] [--ext4-image] [--loaded]
# (default 3 rounds). --ext4-image puts the trees and the copies on an ext4
# file system made with the distribution's defaults (a journal among them)
# in a loop image under the work directory, mounted for the run and removed
# at its end (root only): the machine's own root may be an ext4 without a
# journal, where a new inode skips those deleted in the last seconds, a cost
# that depends on what the round before removed.
# HBK_BUILD names the release tree (default build/release); HARBROOK names
# the program instead.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh

files=100000
rounds=3
image=0
loaded=0
while [ $# -gt 0 ]; do
    case $1 in
    --files) files=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --ext4-image) image=1; shift ;;
    --loaded) loaded=1; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
need_command rsync rsync
work=$(mktemp -d "${TMPDIR:-/tmp}/hbk_copycost.XXXXXX")
mounted=
cleanup() {
    stop_load
    if [ -n "$mounted" ]; then
        umount "$mounted" || umount -l "$mounted"
    fi
    rm -rf "$work"
}
trap cleanup EXIT
data=$work
if [ "$image" = 1 ]; then
    # Room for the trees and one copy of each, twice over.
    size_mb=$((files * 110 / 1000 + 2600))
    truncate -s "${size_mb}M" "$work/ext4.img"
    mkfs.ext4 -q -F "$work/ext4.img"
    mkdir "$work/fs"
    mount -o loop "$work/ext4.img" "$work/fs"
    mounted=$work/fs
    data=$work/fs
    echo "trees and copies on a loop ext4 of ${size_mb} MB, its features: $(dumpe2fs -h "$work/ext4.img" 2>/dev/null | sed -n 's/^Filesystem features: *//p')"
fi
if [ -n "${HARBROOK:-}" ]; then
    export XDG_CONFIG_HOME=$work/config HOME=$work/home HARBROOK_STATE_DIR=$work/state HARBROOK_CONF_DIR=$work/conf
    mkdir -p "$XDG_CONFIG_HOME" "$HOME" "$HARBROOK_STATE_DIR" "$HARBROOK_CONF_DIR"
else
    use_harbrook "$work"
fi
echo "Generating $files small files and 4 files of 256 MiB under $data ..."
python3 - "$data/small" "$files" "$data/large" <<'PY'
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
out=$data/out
fresh="rm -rf $out; mkdir -p $out"

# The copies are the source's, byte for byte.
for tree in small large; do
    eval "$fresh"
    "$HARBROOK" -copy -dir "$data/$tree" -dest "$out" -no_progress > /dev/null
    diff -r "$data/$tree" "$out/$tree" > /dev/null || { echo "harbrook -copy of $tree differs" >&2; exit 1; }
done
eval "$fresh"
"$HARBROOK" -sync -source "$data/small" -dest "$out/m" > /dev/null
diff -r "$data/small" "$out/m" > /dev/null || { echo "harbrook -sync differs" >&2; exit 1; }
echo "the copies and the mirror equal their sources (diff -r)"
if [ "$loaded" = 1 ]; then
    start_load "$(nproc)"
    echo "loaded: $(nproc) CPU-bound loops beside the rounds, one a processor"
fi
machine_note
python3 bench/pair_rounds.py --header --rounds "$rounds" --before-each "$fresh" \
    --name "copy of $files small files" --peer-name "cp -a" \
    --ours "$HARBROOK -copy -dir $data/small -dest $out -no_progress" --peer "cp -a $data/small $out"
python3 bench/pair_rounds.py --rounds "$rounds" --before-each "$fresh" \
    --name "copy of 4 x 256 MiB" --peer-name "cp -a" \
    --ours "$HARBROOK -copy -dir $data/large -dest $out -no_progress" --peer "cp -a $data/large $out"
for tree in small large; do
    [ $tree = small ] && label="$files small files" || label="4 x 256 MiB"
    python3 bench/pair_rounds.py --rounds "$rounds" --before-each "$fresh" \
        --name "copy of $label, then sync -f" --peer-name "cp -a + sync -f" \
        --ours "sh -c '$HARBROOK -copy -dir $data/$tree -dest $out -no_progress; sync -f $out'" \
        --peer "sh -c 'cp -a $data/$tree $out && sync -f $out'"
done
python3 bench/pair_rounds.py --rounds "$rounds" --before-each "$fresh" \
    --name "sync, first mirror of the $files files" --peer-name "rsync -a --delete" \
    --ours "$HARBROOK -sync -source $data/small -dest $out/m" --peer "rsync -a --delete $data/small/ $out/m/"
stop_load
