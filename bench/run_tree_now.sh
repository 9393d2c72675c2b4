#!/usr/bin/env bash
# Runs that meet a tree changed under them, at scale, beside rsync: how
# many files outside the tree each program touches (removed, or their
# bytes changed). Each row is a run over a fresh tree of N small files
# (8,000 by default) and a change made by this script while the run is
# inside the tree, as soon as the run has removed (or replaced) its first
# file:
#   mirror deletions   SRC/big holds keep.txt, DST/big the N files SRC lacks
#   tree set aside     DST/big (16 directories of N/16 files) only DST has
#   mirror replacements SRC/big holds newer versions of DST/big's N files
#   delete             harbrook -delete over S (beside: rsync of an empty
#                      source over S)
#   delete wiped       harbrook -delete -wipe -confirm over S
# and the changes: the directory moved out of the tree (to RESCUE, on the
# same file system), moved within it (DST/big to DST/big-moved; the tree
# set aside: its 16 directories out of it), a bind mount of a directory
# outside (three files) made over it, and such mounts made and removed in
# a loop over 150 of its directories (S, DST/big then hold 1,500
# directories of N/1,500 files each). rsync -a --delete runs each row too
# (the deletion rows as a mirror of an empty source). The whole script
# runs in a mount namespace of its own (unshare -m --propagation private,
# as root); without one the mount rows are skipped and say why. With
# --tmpfs the trees are on a tmpfs mounted in that namespace, else on the
# file system of TMPDIR (ext4 here). Prints one line a row: the outside
# files, how many each program touched, and how the run ended (harbrook's
# "Status" line, rsync's exit code).
#
#   bash bench/run_tree_now.sh [--files N] [--tmpfs] [--rows "mirror crew replace delete wipe"]
#                              [--changes "out within mount loop"]
# HBK_BUILD names the build tree (build/release by default); nothing is built.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh

files=8000
tmpfs=0
rows="mirror crew replace delete wipe"
changes="out within mount loop"
args=("$@")
while [ $# -gt 0 ]; do
    case $1 in
    --files) files=$2; shift 2 ;;
    --tmpfs) tmpfs=1; shift ;;
    --rows) rows=$2; shift 2 ;;
    --changes) changes=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done

# A mount namespace of its own, where the mounts below stay.
mounts=1
if [ -z "${HBK_TREE_NOW_NS:-}" ]; then
    if HBK_TREE_NOW_NS=1 unshare -m --propagation private true 2>/dev/null; then
        exec env HBK_TREE_NOW_NS=1 unshare -m --propagation private bash "$0" "${args[@]}"
    fi
    mounts=0
    echo "no mount namespace of its own here (unshare -m refused): the mount rows are skipped"
    [ "$tmpfs" = 0 ] || { echo "--tmpfs needs a mount namespace" >&2; exit 1; }
fi

need_command rsync rsync
need_command inotifywait inotify-tools
use_harbrook "$(mktemp -d "${TMPDIR:-/tmp}/hbk_tree_now_home.XXXXXX")"
home_dir=$HOME
work=$(mktemp -d "${TMPDIR:-/tmp}/hbk_tree_now.XXXXXX")
trap 'umount -R -l "$work" 2>/dev/null || true; rm -rf "$work" "$home_dir"' EXIT
if [ "$tmpfs" = 1 ]; then
    mount -t tmpfs -o size=2g hbk_tree_now "$work"
fi
fs_name=$(stat -f -c %T "$work")

# Writes N files of a few bytes under DIR in D directories (d0000 ...),
# or straight in DIR with D = 0; TEXT is their content's prefix.
make_files() {
    python3 - "$1" "$2" "$3" "$4" <<'PY'
import os, sys
root, count, dirs, text = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
os.makedirs(root, exist_ok=True)
for i in range(count):
    d = root if dirs == 0 else os.path.join(root, "d%04d" % (i % dirs))
    if dirs:
        os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, "f%05d.txt" % i), "w") as out:
        out.write("%s %d\n" % (text, i))
PY
}

# "path inode size" of every file below DIR, sorted: what is compared
# after (a file removed, or replaced by another, is a line lost). Fast
# enough to take just after a move, while the run goes on.
snapshot() {
    find "$1" -type f -printf '%P %i %s\n' 2>/dev/null | sort || true
}

# The snapshot of the directories moved to DIR/moved-*.
moved_files() {
    find "$1" -mindepth 1 -maxdepth 1 -name 'moved-*' -type d -exec find {} -type f -printf '%h/%f %i %s\n' \; |
        sort || true
}

# Unmounts every mount below DIR (deepest first).
unmount_below() {
    awk '{print $5}' /proc/self/mountinfo | grep "^$1/" | sort -r | while read -r point; do
        umount -l "$point" 2>/dev/null || true
    done
}

# How many lines of the first snapshot the second lacks.
lost() {
    comm -23 <(sort "$1") <(sort "$2") | wc -l
}

# Waits (at most 60 s) until the run (PID) did its first step: COND is a
# shell command that succeeds once it did. 0 when it did, 1 when the run
# ended first.
wait_first_step() {
    local pid=$1 cond=$2 i
    for ((i = 0; i < 60000; i++)); do
        eval "$cond" && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.0005
    done
    return 1
}

# One row for one program: lays out the trees, starts the run, makes the
# change after its first step, waits and counts. Prints "touched|ended".
run_row() {
    local row=$1 change=$2 program=$3
    local base=$work/$row-$change-$program
    rm -rf "$base"
    mkdir -p "$base/SRC" "$base/DST" "$base/RESCUE" "$base/X/dir" "$base/empty"
    local tree victim dirs=0 loop_dirs=()
    [ "$change" = loop ] && dirs=1500
    for n in 1 2 3; do echo "outside $n" > "$base/X/dir/x$n.txt"; done
    case $row in
    mirror)
        echo keep > "$base/SRC/keep.txt"; cp "$base/SRC/keep.txt" "$base/DST/keep.txt"
        mkdir -p "$base/SRC/big"; echo keep > "$base/SRC/big/keep.txt"
        make_files "$base/DST/big" "$files" "$dirs" old
        cp "$base/SRC/big/keep.txt" "$base/DST/big/keep.txt"
        tree=$base/DST; victim=$base/DST/big ;;
    crew)
        echo keep > "$base/SRC/keep.txt"; cp "$base/SRC/keep.txt" "$base/DST/keep.txt"
        make_files "$base/DST/big" "$files" $([ "$dirs" = 0 ] && echo 16 || echo "$dirs") old
        tree=$base/DST; victim=$base/DST/big ;;
    replace)
        echo keep > "$base/SRC/keep.txt"; cp "$base/SRC/keep.txt" "$base/DST/keep.txt"
        make_files "$base/DST/big" "$files" "$dirs" old
        make_files "$base/SRC/big" "$files" "$dirs" "new version"
        find "$base/DST/big" -type f -exec touch -d '2020-01-01' {} +
        tree=$base/DST; victim=$base/DST/big ;;
    delete | wipe)
        make_files "$base/S/big" "$files" "$dirs" old
        tree=$base/S; victim=$base/S/big ;;
    esac
    sync -f "$base"
    # The files outside a mount's, before the run; a moved directory's just
    # after the move (what the run removed before it was still the tree's).
    snapshot "$base/X" > "$base/before"
    md5sum "$base"/X/dir/* > "$base/sums"
    local cmd
    case $program:$row in
    harbrook:mirror | harbrook:crew | harbrook:replace)
        cmd=("$HARBROOK" -sync -source "$base/SRC" -dest "$base/DST" -sync_mode SD -no_progress) ;;
    harbrook:delete) cmd=("$HARBROOK" -delete -dir "$base/S" -confirm -no_progress) ;;
    harbrook:wipe) cmd=("$HARBROOK" -delete -dir "$base/S" -wipe -confirm -no_progress) ;;
    rsync:delete | rsync:wipe) cmd=(rsync -a --delete "$base/empty/" "$base/S/") ;;
    rsync:*) cmd=(rsync -a --delete "$base/SRC/" "$base/DST/") ;;
    esac
    # The first step: a file of the tree removed, or (replacements) one
    # made there, as inotify tells it.
    local events=delete
    [ "$row" = replace ] && events=create
    inotifywait -m -r -e "$events" --format x "$victim" > "$base/events" 2> "$base/watch" &
    local watcher=$! i
    for ((i = 0; i < 3000; i++)); do
        grep -q "Watches established" "$base/watch" 2>/dev/null && break
        sleep 0.01
    done
    local cond="[ -s '$base/events' ]"
    "${cmd[@]}" > "$base/out" 2>&1 &
    local pid=$!
    local made=0
    case $change in out | within) : > "$base/before" ;; esac
    if wait_first_step "$pid" "$cond"; then
        case $change in
        out)
            if [ "$row" = crew ]; then
                # The tree's directories, wherever the run set the tree.
                for d in "$victim"/* "$tree"/.hbk-deleting-*/*; do
                    [ -d "$d" ] && mv "$d" "$base/RESCUE/" 2>/dev/null || true
                done
                snapshot "$base/RESCUE" > "$base/before"
            else
                mv "$victim" "$base/RESCUE/big" 2>/dev/null || true
                snapshot "$base/RESCUE/big" > "$base/before"
            fi
            made=1 ;;
        within)
            if [ "$row" = crew ]; then
                # Its directories beside it, in the destination's root.
                for d in "$victim"/* "$tree"/.hbk-deleting-*/*; do
                    [ -d "$d" ] && mv "$d" "$tree/moved-$(basename "$d")" 2>/dev/null && made=1 || true
                done
                moved_files "$tree" > "$base/before"
            else
                mv "$victim" "$victim-moved" 2>/dev/null && made=1 || true
                snapshot "$victim-moved" > "$base/before"
            fi ;;
        mount)
            local over=$victim
            [ "$row" = crew ] && over=$(ls -d "$victim"/* "$tree"/.hbk-deleting-*/* 2>/dev/null | tail -1)
            [ -n "$over" ] && mount --bind "$base/X/dir" "$over" 2>/dev/null && made=1 || true ;;
        loop)
            mapfile -t loop_dirs < <(ls -d "$victim"/d* "$tree"/.hbk-deleting-*/d* 2>/dev/null | tail -150)
            made=1
            while kill -0 "$pid" 2>/dev/null; do
                for d in "${loop_dirs[@]}"; do
                    kill -0 "$pid" 2>/dev/null || break
                    mount --bind "$base/X/dir" "$d" 2>/dev/null || continue
                    umount -l "$d" 2>/dev/null || true
                done
            done ;;
        esac
    fi
    local rc=0
    wait "$pid" || rc=$?
    kill "$watcher" 2>/dev/null || true
    wait "$watcher" 2>/dev/null || true
    unmount_below "$base"
    local touched
    case $change in
    out)
        # The tree set aside: its directories (dNNNN) straight in RESCUE.
        if [ "$row" = crew ]; then
            snapshot "$base/RESCUE" > "$base/after"
        else
            snapshot "$base/RESCUE/big" > "$base/after"
        fi
        touched=$(lost "$base/before" "$base/after") ;;
    within)
        if [ "$row" = crew ]; then
            moved_files "$tree" > "$base/after"
        else
            snapshot "$victim-moved" > "$base/after"
        fi
        touched=$(lost "$base/before" "$base/after") ;;
    mount | loop)
        # Removed, or its bytes changed in place (a wipe).
        snapshot "$base/X" > "$base/after"
        touched=$(( $(lost "$base/before" "$base/after") + $(md5sum --quiet -c "$base/sums" 2>/dev/null | wc -l) ))
        [ "$touched" -le 3 ] || touched=3 ;;
    esac
    local ended="exit $rc"
    if [ "$program" = harbrook ]; then
        ended=$(grep -m1 '^Status' "$base/out" | sed 's/^Status *- *//' || true)
        [ -n "$ended" ] || ended="exit $rc"
    fi
    [ "$made" = 1 ] || ended="$ended (the run ended before its first step was seen)"
    echo "$(wc -l < "$base/before")|$touched|$ended"
    unmount_below "$base"
    rm -rf "$base"
}

echo "trees of $files files on $fs_name ($(nproc) processors)"
echo "| row | change | outside files | harbrook touched | harbrook ended | rsync touched | rsync exit |"
echo "| --- | --- | --- | --- | --- | --- | --- |"
for row in $rows; do
    for change in $changes; do
        if [ "$mounts" = 0 ] && { [ "$change" = mount ] || [ "$change" = loop ]; }; then
            echo "| $row | $change | - | skipped: no mount namespace | | | |"
            continue
        fi
        h=$(run_row "$row" "$change" harbrook)
        r=$(run_row "$row" "$change" rsync)
        IFS='|' read -r outside h_touched h_ended <<< "$h"
        IFS='|' read -r _ r_touched r_ended <<< "$r"
        echo "| $row | $change | $outside | $h_touched | $h_ended | $r_touched | $r_ended |"
    done
done
