#!/usr/bin/env bash
# The first mirror beside rsync and beside other builds: `harbrook -sync
# -source SRC -dest DST` of a tree of N small files (100,000 of 0 to 4 KiB
# in 1,100 directories) and B large ones (200 of 10 MiB) into a destination
# that is not there yet, beside `rsync -a --delete SRC/ DST/` and the
# harbrook of each --baseline (a build before a change: NAME=PATH of its
# program). Every program's mirror is checked equal to the source first
# (diff -r). Then R interleaved rounds (bench/rounds.py, the destination
# removed before each run): wall and processor time of each, and this
# build's ratios to each. Each harbrook has a configuration and data
# directory of its own (the two-way state and the journal of temporaries
# live there). Hot cache, on the file system of TMPDIR, or with --ext4 GIB
# on a fresh ext4 of GIB GiB made for the run: an image in /dev/shm, mounted
# through a loop device (direct I/O: its pages are not cached twice) in a
# mount namespace of the script's own (unshare -m, private propagation:
# root only), so that nothing is left mounted on the machine; the disk
# holds nothing of it (the copy of 2.4 GB twice needs room a shared disk may
# not have) and no other program writes to it. The image is removed at the
# end (--keep is then of no use).
#
#   bash bench/run_first_mirror.sh [--files N] [--dirs D] [--big B] [--big-mb MB]
#       [--rounds R] [--baseline NAME=PATH ...] [--ext4 GIB] [--keep]
# HBK_BUILD names the release tree (default build/release); HARBROOK names
# the program instead.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh

ext4=0
for ((i = 1; i <= $#; i++)); do
    [ "${!i}" = --ext4 ] && { j=$((i + 1)); ext4=${!j}; }
done
if [ "$ext4" != 0 ] && [ -z "${HBK_MIRROR_NAMESPACE:-}" ]; then
    [ "$(id -u)" = 0 ] || { echo "an ext4 in a mount namespace of its own needs root" >&2; exit 1; }
    HBK_MIRROR_NAMESPACE=1 exec unshare -m --propagation private bash "$0" "$@"
fi

files=100000
dirs=1100
big=200
big_mb=10
rounds=5
keep=0
baselines=()
while [ $# -gt 0 ]; do
    case $1 in
    --files) files=$2; shift 2 ;;
    --dirs) dirs=$2; shift 2 ;;
    --big) big=$2; shift 2 ;;
    --big-mb) big_mb=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --baseline) baselines+=("$2"); shift 2 ;;
    --keep) keep=1; shift ;;
    --ext4) shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
need_command rsync rsync
[ -n "${HARBROOK:-}" ] || HARBROOK=$(bench_program harbrook)
if [ "$ext4" != 0 ]; then
    image=$(mktemp /dev/shm/hbk_mirror_ext4.XXXXXX)
    mnt=$(mktemp -d "${TMPDIR:-/tmp}/hbk_mirror_mnt.XXXXXX")
    trap 'umount "$mnt" || umount -l "$mnt"; rm -f "$image"; rmdir "$mnt"' EXIT
    truncate -s "${ext4}G" "$image"
    mkfs.ext4 -q -F "$image"
    mount -o loop,discard "$image" "$mnt"
    losetup --direct-io=on "$(findmnt -n -o SOURCE "$mnt")" 2>/dev/null || echo "the loop device caches the image's pages (no direct I/O)"
    work=$(mktemp -d "$mnt/hbk_mirror.XXXXXX")
    echo "a fresh ext4 of $ext4 GiB ($image, loop, discard), $(findmnt -n -o OPTIONS "$mnt")"
elif [ "$keep" = 1 ]; then
    work=$(mktemp -d "${TMPDIR:-/tmp}/hbk_mirror.XXXXXX")
    trap 'echo "trees kept under $work"' EXIT
else
    work=$(mktemp -d "${TMPDIR:-/tmp}/hbk_mirror.XXXXXX")
    trap 'rm -rf "$work"' EXIT
fi
echo "generating $files files of 0 to 4 KiB in $dirs directories and $big of $big_mb MiB under $work ..."
python3 bench/small_tree.py "$work/src" "$files" "$dirs" "$big" "$big_mb"
du -sh "$work/src" | awk '{print "source: " $1}'
sync
dst=$work/dst
runs=("now=$(harbrook_env "$work" now "$HARBROOK") -sync -source $work/src -dest $dst")
for item in "${baselines[@]}"; do
    runs+=("${item%%=*}=$(harbrook_env "$work" "${item%%=*}" "${item#*=}") -sync -source $work/src -dest $dst")
done
runs+=("rsync -a --delete=rsync -a --delete $work/src/ $dst/")

# Every mirror equals the source.
for item in "${runs[@]}"; do
    rm -rf "$dst"
    # shellcheck disable=SC2086
    ${item#*=} > /dev/null
    diff -r "$work/src" "$dst" > /dev/null || { echo "the mirror of ${item%%=*} differs from the source" >&2; exit 1; }
done
echo "every mirror equals its source (diff -r)"
machine_note
args=()
for item in "${runs[@]}"; do
    args+=(--run "$item")
done
python3 bench/rounds.py --rounds "$rounds" --before-each "rm -rf $dst" \
    --title "first mirror of $files files of 0 to 4 KiB and $big of $big_mb MiB" "${args[@]}"
