#!/usr/bin/env bash
# Where the wall time of a search goes on a busy machine: text search beside
# `rg -l` (1,000 files of 1 MB, the needle in every tenth) and a search by
# name beside `find -type f -name` (1,000,000 files in 1,000 directories,
# run_search.sh's tree), both through the command at its defaults. The file
# lists are checked equal first. Then, in the same run, for each case:
# interleaved rounds of wall, user and system time (bench/pair_rounds.py
# --split), and interleaved rounds under bench/run_queue_wait.py, which
# reads every thread's scheduler figures as it exits: the time its threads
# spent runnable but waiting for a processor, beside their processor time.
# With --loaded one CPU-bound loop a processor runs beside the rounds.
#
#   bash bench/run_wait.sh [--rounds R] [--wait-rounds W] [--work DIR] [--loaded] [--only text|names]
# --work keeps the trees in DIR and uses those a former run left there.
# HBK_BUILD names the release tree (default build/release); HARBROOK names
# the program instead. Nothing is built.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh

rounds=11
wait_rounds=11
work=""
loaded=0
only=""
while [ $# -gt 0 ]; do
    case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --wait-rounds) wait_rounds=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --loaded) loaded=1; shift ;;
    --only) only=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
need_command rg ripgrep
work_dir "$work" hbk_wait trees
use_harbrook "$work"
needle=zqxneedlezqx
text=$work/text
tree=$work/tree
if [ ! -f "$work/trees.done" ]; then
    echo "Generating 1,000,000 files and about 1 GB of text under $work ..."
    rm -rf "$text" "$tree"
    python3 - "$tree" <<'PY'
import os, sys
root = sys.argv[1]
exts = ["txt", "log", "jpg", "png", "dat", "c", "h", "md"]
sizes = [100, 2000, 5000, 9000]
blobs = {s: b"x" * s for s in sizes}
for d in range(1000):
    p = "%s/d%d/s%d" % (root, d // 100, d)
    os.makedirs(p, exist_ok=True)
    for f in range(1000):
        with open("%s/f%d_%d.%s" % (p, d, f, exts[(d * 7 + f) % len(exts)]), "wb") as fh:
            fh.write(blobs[sizes[(d + f * 3) % 4]])
PY
    python3 bench/text_docs.py "$text" "$needle"
    touch "$work/trees.done"
fi
rules=$work/text.xml
echo "<rules><text>$needle</text></rules>" > "$rules"

# The same files from each.
same_list() {  # name harbrook-list peer-list
    if ! cmp -s "$2" "$3"; then
        echo "the file lists of $1 differ: harbrook $(wc -l < "$2"), the peer $(wc -l < "$3")" >&2
        exit 1
    fi
    echo "$1: harbrook and the peer list the same $(wc -l < "$3") files"
}
if [ "$only" != names ]; then
    "$HARBROOK" -search -dir "$text" -rules "$rules" | grep -o "$text/[^ ]*" | sort > "$work/harbrook.text"
    rg -l "$needle" "$text" | sort > "$work/rg.text"
    same_list "text" "$work/harbrook.text" "$work/rg.text"
fi
if [ "$only" != text ]; then
    "$HARBROOK" -search '*7.txt' -dir "$tree" | grep -o "$tree/[^ ]*" | sort > "$work/harbrook.names"
    find "$tree" -type f -name '*7.txt' | sort > "$work/find.names"
    same_list "names" "$work/harbrook.names" "$work/find.names"
fi
find "$tree" "$text" > /dev/null 2>&1 || true
cat "$text"/*/* > /dev/null 2>&1 || true
if [ "$loaded" = 1 ]; then
    start_load "$(nproc)"
    echo "loaded: $(nproc) CPU-bound loops beside the rounds, one a processor"
fi
machine_note
if [ "$only" != names ]; then
    python3 bench/pair_rounds.py --header --split --rounds "$rounds" --name "text, 1 GB in 1,000 files" \
        --ours "$HARBROOK -search -dir $text -rules $rules" --peer "rg -l $needle $text" --peer-name "rg -l"
fi
if [ "$only" != text ]; then
    python3 bench/pair_rounds.py --header --split --rounds "$rounds" --name "name *7.txt, 1,000,000 files" \
        --ours "$HARBROOK -search *7.txt -dir $tree" --peer "find $tree -type f -name *7.txt" --peer-name "find -name"
fi
header=--header
if [ "$only" != names ]; then
    python3 bench/run_queue_wait.py $header --rounds "$wait_rounds" --name "text, 1 GB in 1,000 files" \
        --ours "$HARBROOK -search -dir $text -rules $rules" --peer "rg -l $needle $text" --peer-name "rg -l"
    header=""
fi
if [ "$only" != text ]; then
    python3 bench/run_queue_wait.py $header --rounds "$wait_rounds" --name "name *7.txt, 1,000,000 files" \
        --ours "$HARBROOK -search *7.txt -dir $tree" --peer "find $tree -type f -name *7.txt" --peer-name "find -name"
fi
echo "load average after the rounds:$(uptime | sed 's/.*load average//')"
