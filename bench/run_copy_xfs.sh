#!/usr/bin/env bash
# A copy to another file system beside cp -a and beside other builds:
# `harbrook -copy -dir SRC -dest T` of N small files (100,000 of 0 to 4 KiB
# in 1,100 directories) from TMPDIR's file system to a tmpfs, beside `cp -a
# SRC T` and the harbrook of each --baseline (NAME=PATH of its program).
# The script runs itself in a mount namespace of its own (unshare -m,
# private propagation: root only), where the tmpfs is mounted, so that
# nothing is left mounted on the machine. Every copy is checked with diff -r
# first; then R interleaved rounds (bench/rounds.py, the copy removed before
# each run). With --perf, one copy by this build is profiled (perf record)
# and the share of the samples in memset printed (perf: Debian's
# linux-perf).
#
#   bash bench/run_copy_xfs.sh [--files N] [--dirs D] [--rounds R]
#       [--baseline NAME=PATH ...] [--perf]
# HBK_BUILD names the release tree (default build/release); HARBROOK names
# the program instead.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh

if [ -z "${HBK_XFS_NAMESPACE:-}" ]; then
    [ "$(id -u)" = 0 ] || { echo "a tmpfs in a mount namespace of its own needs root" >&2; exit 1; }
    HBK_XFS_NAMESPACE=1 exec unshare -m --propagation private bash "$0" "$@"
fi
files=100000
dirs=1100
rounds=5
profile=0
baselines=()
while [ $# -gt 0 ]; do
    case $1 in
    --files) files=$2; shift 2 ;;
    --dirs) dirs=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --baseline) baselines+=("$2"); shift 2 ;;
    --perf) profile=1; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
[ -n "${HARBROOK:-}" ] || HARBROOK=$(bench_program harbrook)
work=$(mktemp -d "${TMPDIR:-/tmp}/hbk_xfs.XXXXXX")
mkdir "$work/tmpfs"
mount -t tmpfs -o size=4g hbk_bench "$work/tmpfs"
trap 'umount "$work/tmpfs" || umount -l "$work/tmpfs"; rm -rf "$work"' EXIT
echo "generating $files files of 0 to 4 KiB in $dirs directories under $work ..."
python3 bench/small_tree.py "$work/src" "$files" "$dirs"
sync
out=$work/tmpfs/out
fresh="rm -rf $out; mkdir -p $out"
echo "source on $(stat -f -c %T "$work/src"), copies on $(stat -f -c %T "$out" 2>/dev/null || stat -f -c %T "$work/tmpfs")"
runs=("now=$(harbrook_env "$work" now "$HARBROOK") -copy -dir $work/src -dest $out -no_progress")
for item in "${baselines[@]}"; do
    runs+=("${item%%=*}=$(harbrook_env "$work" "${item%%=*}" "${item#*=}") -copy -dir $work/src -dest $out -no_progress")
done
runs+=("cp -a=cp -a $work/src $out")
for item in "${runs[@]}"; do
    eval "$fresh"
    # shellcheck disable=SC2086
    ${item#*=} > /dev/null
    diff -r "$work/src" "$out/src" > /dev/null || { echo "the copy of ${item%%=*} differs from the source" >&2; exit 1; }
done
echo "every copy equals its source (diff -r)"
machine_note
args=()
for item in "${runs[@]}"; do
    args+=(--run "$item")
done
python3 bench/rounds.py --rounds "$rounds" --before-each "$fresh" \
    --title "copy of $files files of 0 to 4 KiB to a tmpfs" "${args[@]}"
if [ "$profile" = 1 ]; then
    if ! command -v perf > /dev/null; then
        echo "no perf: apt-get install linux-perf" >&2
        exit 0
    fi
    # One copy by each harbrook profiled; memset's share of the samples, in
    # user space (the program's own buffers) and in the kernel (the pages
    # the tmpfs hands out, as to cp).
    for item in "${runs[@]}"; do
        case ${item%%=*} in cp*) continue ;; esac
        eval "$fresh"
        # shellcheck disable=SC2086
        perf record -q -F 2000 -g -o "$work/perf.data" -- ${item#*=} > /dev/null 2>&1
        perf report -i "$work/perf.data" --stdio --no-children --sort dso,symbol -g none 2>/dev/null |
            awk -v name="${item%%=*}" '$1 ~ /%$/ && /memset/ {v = $1; sub(/%/, "", v);
                    if ($2 == "[kernel.kallsyms]") k += v; else u += v}
                END {printf "perf, one copy by %s: memset %.2f %% of the samples in user space, %.2f %% in the kernel\n", name, u, k}'
        if [ "${item%%=*}" = now ]; then
            echo "  its symbols with 1 % of the samples or more (self):"
            perf report -i "$work/perf.data" --stdio --no-children --sort dso,symbol --percent-limit 1 -g none 2>/dev/null |
                grep -E '^ +[0-9]' | sed 's/  */ /g; s/ - - *$//' | head -20
        fi
    done
fi
