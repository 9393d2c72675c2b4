#!/usr/bin/env bash
# Whether a copy and a first mirror are the tree `cp -a` makes of the same
# source: each source (by default /etc and /usr/share/doc) is copied by
# `cp -a`, by `harbrook -copy -dir S -dest D -copy_all` and mirrored by
# `harbrook -sync -source S -dest M -sync_mode SD -copy_all`, and each of the
# two is compared with the `cp -a` copy three ways, one verdict a line:
#   diff     diff -r --no-dereference (contents, links as links, what is missing)
#   xattrs   getfattr -R -d -m - --absolute-names, the paths made relative
#   stat     stat -c '%n %a %u %g %h %b %y' of every entry (find, sorted)
# %b of a directory is the space its entries take on the destination's file
# system, not a property a copy can keep: the stat comparison is made twice,
# with and without it for directories, and the lines that differ are shown
# (at most 20 of each). Run as root: the owners, ACLs and security.* extended
# attributes of /etc are only kept and read by root.
#
#   bash bench/run_fidelity.sh [SOURCE ...]
# HBK_BUILD names the release tree (default build/release); HARBROOK names
# the program instead.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh

sources=("$@")
[ ${#sources[@]} -gt 0 ] || sources=(/etc /usr/share/doc)
[ "$(id -u)" = 0 ] || echo "note: not root: owners, ACLs and security.* attributes are not all kept or read" >&2
work=$(mktemp -d "${TMPDIR:-/tmp}/hbk_fidelity.XXXXXX")
trap 'rm -rf "$work"' EXIT
use_harbrook "$work"

# The attributes of every entry below ROOT, the paths relative to it.
xattrs_of() {
    (cd "$1" && getfattr -R -d -m - --absolute-names . 2>/dev/null || true) | sed -e 's|^# file: \./|# file: |'
}

# stat of every entry below ROOT (relative names, sorted); with "nodirb"
# the %b of directories is left out.
stat_of() {
    (cd "$1" && find . -mindepth 1 -printf '%P\0' | sort -z |
        xargs -0 -r stat -c '%F|%n %a %u %g %h|%b|%y' || true) |
        awk -F'|' -v nodirb="${2:-}" '{ if (nodirb != "" && $1 == "directory") print $2 " " $4
                                        else print $2 " " $3 " " $4 }'
}

# One verdict: NAME, the two files to compare.
verdict() {
    local name=$1 want=$2 got=$3 count
    if cmp -s "$want" "$got"; then
        printf "  %-28s same (%d lines)\n" "$name" "$(wc -l < "$want")"
        return
    fi
    count=$({ diff "$want" "$got" || true; } | grep -c "^[<>]" || true)
    printf "  %-28s DIFFERENT (%d lines differ)\n" "$name" "$count"
    { diff "$want" "$got" || true; } | grep '^[<>]' | head -20 | sed 's/^/      /' || true
}

compare() {
    local label=$1 ref=$2 got=$3 out
    out=$work/cmp
    echo " $label"
    if diff -r --no-dereference "$ref" "$got" > "$out.diff" 2>&1; then
        printf "  %-28s same\n" "diff -r --no-dereference"
    else
        printf "  %-28s DIFFERENT (%d lines)\n" "diff -r --no-dereference" "$(wc -l < "$out.diff")"
        head -20 "$out.diff" | sed 's/^/      /'
    fi
    xattrs_of "$ref" > "$out.xr"
    xattrs_of "$got" > "$out.xg"
    verdict "getfattr -R -d -m -" "$out.xr" "$out.xg"
    stat_of "$ref" > "$out.sr"
    stat_of "$got" > "$out.sg"
    verdict "stat %n %a %u %g %h %b %y" "$out.sr" "$out.sg"
    stat_of "$ref" nodirb > "$out.sr"
    stat_of "$got" nodirb > "$out.sg"
    verdict "stat, no %b of directories" "$out.sr" "$out.sg"
}

machine_note
for source in "${sources[@]}"; do
    name=$(basename "$source")
    rm -rf "$work/cp" "$work/copy" "$work/mirror"
    mkdir -p "$work/cp" "$work/copy"
    cp -a "$source" "$work/cp/"
    "$HARBROOK" -copy -dir "$source" -dest "$work/copy" -copy_all -no_progress > "$work/copy.out" 2>&1 || true
    "$HARBROOK" -sync -source "$source" -dest "$work/mirror" -sync_mode SD -copy_all > "$work/sync.out" 2>&1 || true
    echo "$source: $(find "$source" | wc -l) entries"
    for run in copy sync; do
        grep -E '^(Status|Special Files Left Out|Extended Attributes Not Set|Error Files|Total Errors) ' \
            "$work/$run.out" | sed "s/^/  harbrook -$run: /" || true
    done
    compare "harbrook -copy -copy_all vs cp -a" "$work/cp/$name" "$work/copy/$name"
    compare "harbrook -sync -sync_mode SD -copy_all vs cp -a" "$work/cp/$name" "$work/mirror"
done
