#!/usr/bin/env bash
# Disk-usage change detection and the top-100 lists beside the same answers
# from du listings. Two disk space reports of one generated tree are stored
# (bench_size) around a change of it: 5% of the files grow, 1% of the
# directories are removed and as many are added. Then, each timed with its
# wall time and peak memory (GNU time):
#   - ours: bench_changes loads both reports, compares them (every kind of
#     change) and builds the top 100 directories and files of the second;
#   - du: `join` of the two sorted `du -ab` listings (changed, new and
#     removed paths) and `sort -rn | head -100` of the second listing.
# The answers are checked equal first: the changed files, the topmost new
# and removed paths, and the sizes of the 100 largest files.
#
#   bash bench/run_changes.sh [FILES]   (default 1000000; 100 files a directory)
set -euo pipefail
cd "$(dirname "$0")/.."
files=${1:-1000000}

[ -x /usr/bin/time ] || { apt-get update -qq; DEBIAN_FRONTEND=noninteractive apt-get install -y -qq time; }

source bench/common.sh
bench_size=$(bench_program bench_size)
bench_changes=$(bench_program bench_changes)

work=$(mktemp -d "${TMPDIR:-/tmp}/hbk_changes_bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
tree=$work/tree
mkdir -p "$tree" "$work/out"

echo "generating $files files under $tree ..."
python3 - "$tree" "$files" <<'PY'
import os, sys
root, count = sys.argv[1], int(sys.argv[2])
block = b"x" * 65536
for n in range(count):
    d = os.path.join(root, "top_%03d" % (n // 10000 % 1000), "sub_%05d" % (n // 100))
    if n % 100 == 0:
        os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, "file_%07d.dat" % n), "wb") as out:
        out.write(block[:(n * 7919) % 61440])
PY

store() {  # store LABEL: the report and the du listing of the tree as it is
    "$bench_size" "$tree" --threads 8 --out "$work/$1.qrp" >/dev/null
    du -ab "$tree" | LC_ALL=C sort -t "$(printf '\t')" -k2 > "$work/$1.du"
}
store first

echo "changing 5% of the files, removing and adding 1% of the directories ..."
python3 - "$tree" "$files" <<'PY'
import os, shutil, sys
root, count = sys.argv[1], int(sys.argv[2])
dirs = sorted(os.path.join(t, s) for t in os.listdir(root) for s in os.listdir(os.path.join(root, t)))
removed = dirs[::100]
for d in removed:
    shutil.rmtree(os.path.join(root, d))
gone = set(removed)
for n in range(0, count, 20):
    d = os.path.join("top_%03d" % (n // 10000 % 1000), "sub_%05d" % (n // 100))
    if d in gone:
        continue
    with open(os.path.join(root, d, "file_%07d.dat" % n), "ab") as out:
        out.write(b"y" * 9000)
for i, d in enumerate(removed):
    new = os.path.join(root, os.path.dirname(d), "new_%05d" % i)
    os.mkdir(new)
    for f in range(100):
        with open(os.path.join(new, "n_%03d.dat" % f), "wb") as out:
            out.write(b"z" * (f * 97))
PY
store second
find "$tree" -type f -printf '%s\n' | sort -rn > "$work/sizes.txt"
head -100 "$work/sizes.txt" > "$work/expected_top.txt"

echo "warming the cache ..."
cat "$work"/*.qrp "$work"/*.du >/dev/null

measure() {  # measure LABEL COMMAND...: wall seconds and peak kB of the command
    local label=$1
    shift
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null
    read -r wall peak < "$work/time"
    printf '%-44s %8.2f s %10d kB\n' "$label" "$wall" "$peak"
    echo "$wall" > "$work/last_wall"
}

tab=$(printf '\t')
peer_join() {
    LC_ALL=C join -t "$tab" -1 2 -2 2 -a 1 -a 2 -e NONE -o 0,1.1,2.1 "$work/first.du" "$work/second.du" |
        awk -F "$tab" '$2 != $3' > "$work/out/du_changes.txt"
}
peer_top() {
    (set +o pipefail; sort -t "$tab" -k1,1 -rn "$work/second.du" | head -100 > "$work/out/du_top.txt")
}
export -f peer_join peer_top
export work tab

"$bench_changes" "$work/first.qrp" "$work/second.qrp" --out "$work/out"
peer_join
peer_top

echo "checking the answers ..."
python3 - "$work" "$tree" <<'PY'
import os, sys
work, tree = sys.argv[1], sys.argv[2]
ours = [l.rstrip("\n").split("\t", 1) for l in open(os.path.join(work, "out/changes.txt"))]
changed = {p for t, p in ours if t == "4"}
new = {p for t, p in ours if t in ("5", "6")}
removed = {p for t, p in ours if t in ("7", "8")}
peer = [l.rstrip("\n").split("\t") for l in open(os.path.join(work, "out/du_changes.txt"))]
only_second = {p for p, a, b in peer if a == "NONE"}
only_first = {p for p, a, b in peer if b == "NONE"}
def topmost(paths):
    return {p for p in paths if os.path.dirname(p) not in paths}
peer_changed = {p for p, a, b in peer if a != "NONE" and b != "NONE" and os.path.isfile(p)}
problems = []
if changed != peer_changed:
    problems.append("changed files differ: %d ours, %d du" % (len(changed), len(peer_changed)))
if new != topmost(only_second):
    problems.append("new paths differ: %d ours, %d du" % (len(new), len(topmost(only_second))))
if removed != topmost(only_first):
    problems.append("removed paths differ: %d ours, %d du" % (len(removed), len(topmost(only_first))))
top = [int(l.split("\t")[0]) for l in open(os.path.join(work, "out/top_files.txt"))]
expected = [int(l) for l in open(os.path.join(work, "expected_top.txt"))]
if top != expected:
    problems.append("top file sizes differ")
if problems:
    sys.exit("MISMATCH: " + "; ".join(problems))
print("equal: %d changed files, %d new and %d removed paths, the 100 largest files"
      % (len(changed), len(new), len(removed)))
PY

echo
printf '%-44s %10s %13s\n' "" "wall" "peak memory"
measure "bench_changes (load, compare, top 100 x2)" "$bench_changes" "$work/first.qrp" "$work/second.qrp"
"$bench_changes" "$work/first.qrp" "$work/second.qrp"
measure "du listings: join (changes)" bash -c peer_join
measure "du listing: sort -rn | head -100 (top)" bash -c peer_top
