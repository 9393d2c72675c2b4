#!/usr/bin/env bash
# Duplicate files search beside jdupes, rdfind, fdupes and rmlint on one
# generated tree: N files (100,000 by default, about 1.8 GB) with planted
# duplicate sets and decoys (files of equal size, and files of equal size
# and equal head that differ later). First every tool's sets are compared
# with Harbrook's (sorted set lists, diffed), then each tool runs with a hot
# cache (and a cold one when the page cache may be dropped: root, --cold),
# printing wall time and peak memory, and beside them the floor: reading and
# hashing every candidate byte once on T threads (dup_floor).
# Times harbrook and dup_floor of the build tree (HBK_BUILD, by default build/release; nothing is built).
#
#   bash bench/run_dup.sh [--files N] [--mb MB] [--threads T] [--rounds R] [--cold] [--keep | --work DIR] [--dir TREE] [--loaded]
# --work keeps the tree in DIR and uses the one a former run of the same
# --files and --mb left there. --dir TREE times an existing tree (such as
# /usr/share) instead of a generated one; it is only read. With --loaded
# every processor is kept busy beside the timed runs (one CPU-bound loop a
# processor, at normal priority), as on a machine whose cores all have
# other work.
# HBK_BUILD names the build tree timed (build/release by default); nothing is built.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh

files=100000
mb=1800
threads=8
rounds=3
cold=0
keep=0
loaded=0
work=""
given=""
while [ $# -gt 0 ]; do
    case $1 in
    --files) files=$2; shift 2 ;;
    --mb) mb=$2; shift 2 ;;
    --threads) threads=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --cold) cold=1; shift ;;
    --keep) keep=1; shift ;;
    --loaded) loaded=1; shift ;;
    --work) work=$2; keep=1; shift 2 ;;
    --dir) given=$(cd "$2" && pwd); shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done

missing=()
for tool in jdupes rdfind fdupes rmlint; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
[ -x /usr/bin/time ] || missing+=(time)
if [ ${#missing[@]} -gt 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

if [ -n "$work" ]; then
    mkdir -p "$work"
    work=$(cd "$work" && pwd)
else
    work=$(mktemp -d "${TMPDIR:-/tmp}/hbk_dup.XXXXXX")
fi
use_harbrook "$work" dup_floor
harbrook=$HARBROOK
floor=$(bench_program dup_floor)
if [ "$keep" = 1 ]; then
    trap 'stop_load; echo "tree kept under $work"' EXIT
else
    trap 'stop_load; rm -rf "$work"' EXIT
fi
tree=$work/tree

if [ -n "$given" ]; then
tree=$given
echo "timing the existing tree $tree"
# The floor's candidates: regular files (not links, not empty) whose size
# another file shares.
python3 - "$tree" "$work/candidates.txt" <<'PY'
import os, sys
by_size = {}
for top, dirs, names in os.walk(sys.argv[1]):
    for name in names:
        p = os.path.join(top, name)
        try:
            st = os.lstat(p)
        except OSError:
            continue
        if os.path.stat.S_ISREG(st.st_mode) and st.st_size > 0:
            by_size.setdefault(st.st_size, []).append(p)
with open(sys.argv[2], "w") as out:
    for paths in by_size.values():
        if len(paths) > 1:
            out.write("\n".join(paths) + "\n")
PY
elif [ -f "$work/generated.$files.$mb" ]; then
    echo "using the tree under $work"
else
rm -rf "$tree"
echo "generating $files files (about $mb MB) ..."
python3 - "$tree" "$files" "$mb" "$work/candidates.txt" <<'PY'
import os, random, sys
root, count, mb, cand_path = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
rng = random.Random(18)
avg = mb * 1024 * 1024 // count
pool = os.urandom(4 * 1024 * 1024)
def content(size, seed):
    # Deterministic bytes of a size from a seed: a slice of the pool with
    # the seed written at the front.
    start = (seed * 7919) % (len(pool) - 1)
    data = (pool[start:] + pool)[:max(size, 0)]
    head = seed.to_bytes(8, "little")
    return (head + data[8:])[:size] if size >= 8 else data
sizes = {}
made = 0
dirs = 0
def path_of(i):
    return os.path.join(root, "d%03d" % (i // 10000), "s%03d" % ((i // 100) % 100), "f%06d.bin" % i)
plan = []
seed = 1
while len(plan) < count:
    kind = rng.random()
    size = max(1, int(rng.expovariate(1.0 / avg)))
    if kind < 0.06:        # a duplicate set of 2 to 5 files
        n = rng.randint(2, 5)
        data_seed = seed; seed += 1
        plan += [("dup", size, data_seed, None)] * n
    elif kind < 0.10:      # decoys: equal size, equal head, different later
        n = rng.randint(2, 4)
        size = max(size, 70000)
        data_seed = seed; seed += 1
        plan += [("decoy", size, data_seed, k) for k in range(n)]
    elif kind < 0.14:      # equal size, different head
        n = rng.randint(2, 4)
        plan += [("size", size, seed + k, None) for k in range(n)]
        seed += n
    else:
        plan.append(("single", size, seed, None)); seed += 1
plan = plan[:count]
rng.shuffle(plan)
by_size = {}
for i, (kind, size, s, k) in enumerate(plan):
    p = path_of(i)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    data = content(size, s)
    if kind == "decoy" and k:
        cut = size - 1 - (k * 101) % (size // 2)
        data = data[:cut] + bytes([data[cut] ^ 0xFF]) + data[cut + 1:]
    with open(p, "wb") as out:
        out.write(data)
    by_size.setdefault(size, []).append(p)
with open(cand_path, "w") as out:
    for size, paths in by_size.items():
        if len(paths) > 1:
            out.write("\n".join(paths) + "\n")
PY
touch "$work/generated.$files.$mb"
fi
du -sh "$tree" | awk '{print "tree: " $1}'

# ---- the sets each tool finds, as sorted lists of sorted paths
normalize() {  # format file -> sorted set lines (paths joined by tabs)
    python3 - "$1" "$2" <<'PY'
import re, sys
fmt, path = sys.argv[1], sys.argv[2]
sets, cur = [], []
lines = open(path, encoding="utf-8", errors="surrogateescape").read().split("\n")
if fmt == "harbrook":
    for line in lines:
        if line.startswith("Duplicate Set "):
            if cur: sets.append(cur)
            cur = []
        else:
            m = re.match(r"^\s*\d+ : (/.*)$", line)
            if m: cur.append(m.group(1))
    if cur: sets.append(cur)
elif fmt == "blank":        # jdupes, fdupes, rmlint's fdupes form
    for line in lines:
        if line.strip() == "":
            if cur: sets.append(cur)
            cur = []
        elif line.startswith("/"):
            cur.append(line)
    if cur: sets.append(cur)
elif fmt == "rdfind":
    groups = {}
    for line in lines:
        if not line or line.startswith("#"): continue
        parts = line.split(" ", 7)
        if len(parts) < 8 or not parts[0].startswith("DUPTYPE"): continue
        groups.setdefault(abs(int(parts[1])), []).append(parts[7])
    sets = [g for g in groups.values() if len(g) > 1]
for s in sorted(sorted(x) for x in sets):
    print("\t".join(s))
PY
}

hb_args=(-duplicates -dir "$tree" -no_progress -quiet -max_dup_set 1000000)
run_tool() {  # name -> command line
    case $1 in
    harbrook) echo "$harbrook ${hb_args[*]}" ;;
    jdupes) echo "jdupes -r -q $tree" ;;
    rdfind) echo "rdfind -dryrun true -outputname $work/rdfind.txt $tree" ;;
    fdupes) echo "fdupes -r -q $tree" ;;
    rmlint) echo "rmlint -T df -o fdupes:$work/rmlint.txt -o summary:$work/rmlint-summary.txt -t $threads $tree" ;;
    floor) echo "$floor $threads $work/candidates.txt" ;;
    esac
}

echo "== checking that every tool finds the same sets"
"$harbrook" "${hb_args[@]}" > "$work/harbrook.out" 2>&1 || true
normalize harbrook "$work/harbrook.out" > "$work/harbrook.sets"
jdupes -r -q "$tree" > "$work/jdupes.out" 2>/dev/null || true
normalize blank "$work/jdupes.out" > "$work/jdupes.sets"
fdupes -r -q "$tree" > "$work/fdupes.out" 2>/dev/null || true
normalize blank "$work/fdupes.out" > "$work/fdupes.sets"
rdfind -dryrun true -outputname "$work/rdfind.txt" "$tree" >/dev/null 2>&1 || true
normalize rdfind "$work/rdfind.txt" > "$work/rdfind.sets"
rmlint -T df -o fdupes:"$work/rmlint.txt" -o summary:"$work/rmlint-summary.txt" "$tree" >/dev/null 2>&1 || true
normalize blank "$work/rmlint.txt" > "$work/rmlint.sets"
printf "  %-9s %6s sets\n" harbrook "$(wc -l < "$work/harbrook.sets")"
for tool in jdupes rdfind fdupes rmlint; do
    if diff -q "$work/harbrook.sets" "$work/$tool.sets" >/dev/null; then
        printf "  %-9s %6s sets, same as harbrook\n" "$tool" "$(wc -l < "$work/$tool.sets")"
    else
        printf "  %-9s %6s sets, DIFFERENT from harbrook:\n" "$tool" "$(wc -l < "$work/$tool.sets")"
        { diff "$work/harbrook.sets" "$work/$tool.sets" || true; } | head -5 | cut -c1-200 | sed 's/^/    /' || true
    fi
done

can_drop=0
if [ "$cold" = 1 ] && can_drop_caches; then
    can_drop=1
fi

tools=(harbrook jdupes rdfind fdupes rmlint floor)
if [ "$loaded" = 1 ]; then
    start_load "$(nproc)"
    echo "loaded: $(nproc) CPU-bound loops beside the rounds, one a processor"
fi
for cache in hot cold; do
    [ "$cache" = cold ] && [ "$can_drop" = 0 ] && { echo "(cold cache skipped: needs --cold and root)"; continue; }
    echo "== $cache cache, $rounds round(s), harbrook at its defaults, $threads threads for rmlint and the floor, load:$(uptime | sed 's/.*load average//')"
    [ "$cache" = hot ] && find "$tree" -type f -exec cat {} + > /dev/null
    # A kept work directory (--work) holds the times of a former run: this run's alone count.
    for tool in "${tools[@]}"; do
        rm -f "$work/$cache.$tool.wall" "$work/$cache.$tool.rss"
    done
    for round in $(seq "$rounds"); do
        for tool in "${tools[@]}"; do
            [ "$cache" = cold ] && drop_caches
            # shellcheck disable=SC2046
            /usr/bin/time -o "$work/time.txt" -f "%e %M" $(run_tool "$tool") >/dev/null 2>&1 || echo "  ($tool failed)" >&2
            read -r wall rss < "$work/time.txt"
            echo "$wall" >> "$work/$cache.$tool.wall"
            echo "$rss" >> "$work/$cache.$tool.rss"
        done
    done
    read -r hbmin hbmed <<< "$(min_median "$work/$cache.harbrook.wall")"
    printf "  %-9s %9s %9s %11s %14s %14s\n" tool "min s" "median s" "peak kB" "harbrook/min" "harbrook/med"
    for tool in "${tools[@]}"; do
        read -r tmin tmed <<< "$(min_median "$work/$cache.$tool.wall")"
        rss=$(sort -g "$work/$cache.$tool.rss" | tail -1)
        printf "  %-9s %9.2f %9.2f %11d %14s %14s\n" "$tool" "$tmin" "$tmed" "$rss" "$(ratio "$hbmin" "$tmin")" \
            "$(ratio "$hbmed" "$tmed")"
    done
done
stop_load
