#!/bin/bash
# File organizing beside the copy and move tools: a generated tree of N files
# (default 100,000; sizes from 1 KiB, most of them small, one in 2,000 of
# 64 MiB; ten extensions) organized by extension into ten destinations by a
# saved organizing command run with `harbrook -execute`:
#   COPY-TO without and with verification (and without at 1 and 8 streams
#   beside the default 4), beside `cp -a` and `rsync -a` of
#   the same tree (the organized trees, joined, are first checked equal to
#   the source: same paths, same content, and every directory of theirs
#   with its source's time, as `cp -a` keeps it: `rsync -n -a -i --existing`
#   finds no directory to change);
#   MOVE-TO within one file system, beside `mv` of the same files into ten
#   destinations (one `mv -t` per batch of files of an extension).
# Prints wall seconds and peak memory (MiB) of each. Peer tools come from
# the distribution (coreutils, rsync, GNU time), installed here when missing.
#
#   bash bench/run_organize.sh [FILES] [WORK_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"
files=${1:-100000}
work=${2:-$(mktemp -d "${TMPDIR:-/tmp}/hbk_organize_bench.XXXXXX")}
if [ -z "${HARBROOK:-}" ]; then
    cd "$here/.."
    build_harbrook
    cd - >/dev/null
fi
bin=$HARBROOK
for tool in rsync /usr/bin/time; do
    command -v "$tool" > /dev/null || apt-get install -y rsync time > /dev/null
done
mkdir -p "$work"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" HARBROOK_STATE_DIR="$work/state" HARBROOK_CONF_DIR="$work/conf"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$HARBROOK_STATE_DIR" "$HARBROOK_CONF_DIR"

# "WALL PEAK_MIB" of one command.
wall_peak() {
    local out
    out=$(mktemp "$work/time.XXXXXX")
    /usr/bin/time -o "$out" -f "%e %M" "$@" > "$work/last.log" 2>&1 || { cat "$work/last.log"; exit 1; }
    awk '{ printf "%.2f %.1f\n", $1, $2 / 1024 }' "$out"
    rm -f "$out"
}

generate() {
    python3 - "$1" "$files" <<'EOF'
import os, sys
root, count = sys.argv[1], int(sys.argv[2])
block = os.urandom(1 << 20)
for i in range(count):
    d = os.path.join(root, "d%03d" % (i % 100), "s%02d" % (i // 100 % 10))
    os.makedirs(d, exist_ok=True)
    if i % 2000 == 1999:
        size = 64 << 20
    elif i % 100 == 99:
        size = (1 << 20) + i % 4096
    else:
        size = 1024 + (i * 7919) % (63 * 1024)
    with open(os.path.join(d, "f%06d.e%d" % (i, i % 10)), "wb") as f:
        head = b"%d\n" % i
        f.write(head)
        left = size - len(head)
        while left > 0:
            n = min(left, len(block))
            f.write(block[:n])
            left -= n
EOF
}

command_file() {  # name action verify [streams]
    local xml="$work/$1.xml"
    {
        echo "<organize name='$1'>"
        echo "  <inputs mode='SAVED-LIST'><dir>$work/src</dir></inputs>"
        echo "  <process><stream-count>${4:-4}</stream-count></process>"
        for k in 0 1 2 3 4 5 6 7 8 9; do
            echo "  <action name='e$k'><rules><extension>e$k</extension></rules><do mode='$2'>$work/out/$1/e$k</do>"
            echo "    <process><copy-meta-data>$3</copy-meta-data></process></action>"
        done
        echo "</organize>"
    } > "$xml"
    echo "$xml"
}

# The joined organized trees hold exactly the source's files (src.sum:
# the source as generated).
check_equal() {  # organized-root
    (for k in 0 1 2 3 4 5 6 7 8 9; do (cd "$1/e$k/src" && find . -type f -exec md5sum {} +); done) | sort -k2 \
        > "$work/out.sum"
    cmp -s "$work/src.sum" "$work/out.sum" || { echo "organized trees differ from the source"; exit 1; }
    local k changed
    for k in 0 1 2 3 4 5 6 7 8 9; do
        changed=$(rsync -n -a -i --existing "$work/src/" "$1/e$k/src/" | grep -c '^\.d' || true)
        [ "$changed" = 0 ] || { echo "$changed directories of $1/e$k differ from the source's (rsync -n -a -i)"; exit 1; }
    done
}

echo "generating $files files in $work/src ..."
rm -rf "$work/src" "$work/out"
generate "$work/src"
du -sh "$work/src" | awk '{ print "tree: " $1 }'
(cd "$work/src" && find . -type f -exec md5sum {} + | sort -k2) > "$work/src.sum"
sync

printf "%-34s %10s %10s\n" "run" "wall s" "peak MiB"
row() { printf "%-34s %10s %10s\n" "$1" $2; }
copy=$(wall_peak "$bin" -execute "$(command_file copy COPY-TO 0)"); row "harbrook COPY-TO" "$copy"
check_equal "$work/out/copy"
# More streams are never to be slower than one.
for streams in 1 8; do
    rm -rf "$work/out"; sync
    one=$(wall_peak "$bin" -execute "$(command_file "s$streams" COPY-TO 0 "$streams")")
    row "harbrook COPY-TO, $streams stream(s)" "$one"
    check_equal "$work/out/s$streams"
done
rm -rf "$work/out"; sync
verify=$(wall_peak "$bin" -execute "$(command_file verify COPY-TO 128)"); row "harbrook COPY-TO, verified" "$verify"
check_equal "$work/out/verify"
rm -rf "$work/out"; sync
cp_a=$(wall_peak cp -a "$work/src" "$work/cp"); row "cp -a" "$cp_a"
rm -rf "$work/cp"; sync
rsync_a=$(wall_peak rsync -a "$work/src/" "$work/rsync/"); row "rsync -a" "$rsync_a"
rm -rf "$work/rsync"; sync

move=$(wall_peak "$bin" -execute "$(command_file move MOVE-TO 0)"); row "harbrook MOVE-TO (one file system)" "$move"
# The files back, then the same renames by mv: per extension, every file
# into its destination (one mv per batch of files, as xargs gives them;
# the destination flat, as mv keeps no tree).
(for k in 0 1 2 3 4 5 6 7 8 9; do cp -al "$work/out/move/e$k/src/." "$work/src/"; done)
rm -rf "$work/out"; sync
mv_script="$work/mv.sh"
{
    echo "set -e"
    for k in 0 1 2 3 4 5 6 7 8 9; do
        echo "mkdir -p '$work/out/mv/e$k' && find '$work/src' -type f -name '*.e$k' -print0 | xargs -0 -r mv -t '$work/out/mv/e$k'"
    done
} > "$mv_script"
mv_run=$(wall_peak bash "$mv_script"); row "mv (same renames)" "$mv_run"
# Same contents moved (names are flat here).
(cd "$work/out/mv" && find . -type f -exec md5sum {} + | awk '{ print $1 }' | sort) > "$work/mv.sum"
awk '{ print $1 }' "$work/src.sum" | sort | cmp -s - "$work/mv.sum" || { echo "mv moved other files"; exit 1; }

echo
echo "COPY-TO / cp -a:    $(ratio "${copy%% *}" "${cp_a%% *}")  (goal 1.2)"
echo "MOVE-TO / mv:       $(ratio "${move%% *}" "${mv_run%% *}")  (goal 1.5)"
[ -n "${2:-}" ] || rm -rf "$work"
