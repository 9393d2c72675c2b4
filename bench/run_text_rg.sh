#!/usr/bin/env bash
# Text search beside ripgrep, the commands as a user types them with their
# defaults: `harbrook -search -dir D -rules R` (a text rule of the needle)
# against `rg -l NEEDLE D`, over about 1 GB (1,000 files of 1 MB, the needle
# in every tenth) and over an empty directory. The file lists of harbrook,
# rg -l and grep -rl are checked equal first. Then R interleaved rounds of
# each (bench/pair_rounds.py): wall and processor time of both, and the
# ratios. With --loaded every processor is kept busy beside the rounds (one
# CPU-bound loop a processor, at normal priority), as on a machine whose
# cores all have other work.
#
#   bash bench/run_text_rg.sh [--rounds R] [--work DIR] [--loaded]   (default 21 rounds)
# --work keeps the text tree in DIR (and uses the one a former run left).
# HBK_BUILD names the release tree (default build/release); HARBROOK names
# the program instead.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh

rounds=21
work=""
loaded=0
while [ $# -gt 0 ]; do
    case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --loaded) loaded=1; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
need_command rg ripgrep
work_dir "$work" hbk_textrg tree
use_harbrook "$work"
needle=zqxneedlezqx
text=$work/text
empty=$work/empty
mkdir -p "$empty"
if [ ! -f "$work/text.done" ]; then
    echo "Generating about 1 GB of text under $text ..."
    python3 bench/text_docs.py "$text" "$needle"
    touch "$work/text.done"
fi
rules=$work/text.xml
echo "<rules><text>$needle</text></rules>" > "$rules"

# The same files from each.
"$HARBROOK" -search -dir "$text" -rules "$rules" | grep -o "$text/[^ ]*" | sort > "$work/harbrook.list"
rg -l "$needle" "$text" | sort > "$work/rg.list"
grep -rl "$needle" "$text" | sort > "$work/grep.list"
if ! cmp -s "$work/harbrook.list" "$work/rg.list" || ! cmp -s "$work/rg.list" "$work/grep.list"; then
    echo "the file lists differ: harbrook $(wc -l < "$work/harbrook.list"), rg $(wc -l < "$work/rg.list")," \
        "grep $(wc -l < "$work/grep.list")" >&2
    exit 1
fi
echo "harbrook, rg -l and grep -rl list the same $(wc -l < "$work/rg.list") files"

# The same rule on the cases the text tree has none of: binary files (the
# needle before and after a NUL byte), hidden files and directories, links
# to a file and to a directory. Harbrook searches every file's bytes, reads
# a linked file and does not enter a linked directory: that is find's
# files and links to files, each searched by grep, and rg's list with its
# filters off (-uuu: hidden, ignored and binary files), which follows no
# link at all, plus the links to files.
edge=$work/edge
rm -rf "$edge"
mkdir -p "$edge/sub" "$edge/.hidden" "$edge/real"
echo "a $needle b" > "$edge/plain.txt"
printf "%s" "$needle" > "$edge/exact.txt"
printf 'bin\0ary %s\n' "$needle" > "$edge/sub/after_nul.bin"
printf '%s\0\0binary\n' "$needle" > "$edge/sub/before_nul.bin"
echo "x $needle" > "$edge/.hidden.txt"
echo "y $needle" > "$edge/.hidden/inside.txt"
echo "z $needle" > "$edge/real/target.txt"
echo "nothing" > "$edge/none.txt"
ln -s ../real/target.txt "$edge/sub/file_link.txt"
ln -s ../real "$edge/sub/dir_link"
"$HARBROOK" -search -dir "$edge" -rules "$rules" | grep -o "$edge/[^ ]*" | sort > "$work/harbrook.edge"
find "$edge" \( -type f -o -xtype f \) -exec grep -l "$needle" {} + | sort > "$work/grep.edge"
{ rg -l -uuu "$needle" "$edge"; find "$edge" -xtype f -type l -exec grep -l "$needle" {} +; } | sort > "$work/rg.edge"
if ! cmp -s "$work/harbrook.edge" "$work/grep.edge" || ! cmp -s "$work/grep.edge" "$work/rg.edge"; then
    echo "the file lists of binary files, hidden files and links differ:" >&2
    diff "$work/harbrook.edge" "$work/grep.edge" >&2 || true
    diff "$work/grep.edge" "$work/rg.edge" >&2 || true
    exit 1
fi
echo "and the same $(wc -l < "$work/grep.edge") of binary files, hidden files and links"
if [ "$loaded" = 1 ]; then
    start_load "$(nproc)"
    echo "loaded: $(nproc) CPU-bound loops beside the rounds, one a processor"
fi
machine_note
python3 bench/pair_rounds.py --header --rounds "$rounds" --name "text, 1 GB in 1,000 files" \
    --ours "$HARBROOK -search -dir $text -rules $rules" --peer "rg -l $needle $text" --peer-name "rg -l"
python3 bench/pair_rounds.py --rounds "$rounds" --name "the same over an empty directory" \
    --ours "$HARBROOK -search -dir $empty -rules $rules" --peer "rg -l $needle $empty" --peer-name "rg -l"
