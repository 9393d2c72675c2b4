#!/usr/bin/env bash
# File search beside fd and find, and raw text search beside rg and grep:
# a generated tree of N files (1,000,000 by default, in 1,000 directories
# of 10 subdirectories, eight extensions, sizes of 100 B to 9 KB) is
# searched with a name rule (*7.txt), an extension list (jpg png) and a size
# rule (above 4 KiB) by the search engine (bench_search, T workers and T
# scan threads), fd and find; a text tree of about 1 GB (1,000 files of
# 1 MB, a needle in every tenth) is searched for the needle by the engine's
# raw text rule, rg and grep -r. Every tool's file list is compared with
# the engine's first (sorted, diffed); then each runs with a hot cache
# (one run first to warm it), printing the best wall time of R rounds and
# the peak memory. Builds bench_search in a Release tree (build/release).
#
#   bash bench/run_search.sh [--files N] [--threads T] [--rounds R] [--keep]
# HBK_JOBS sets the build's parallel jobs (3 by default); BENCH_SEARCH
# names a bench_search binary to use instead of building one.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh

files=1000000
threads=8
rounds=3
keep=0
while [ $# -gt 0 ]; do
    case $1 in
    --files) files=$2; shift 2 ;;
    --threads) threads=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done

missing=()
command -v fdfind >/dev/null || missing+=(fd-find)
command -v rg >/dev/null || missing+=(ripgrep)
[ -x /usr/bin/time ] || missing+=(time)
if [ ${#missing[@]} -gt 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

if [ -n "${BENCH_SEARCH:-}" ]; then
    engine=$BENCH_SEARCH
else
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DHBK_BUILD_BENCH=ON >/dev/null
    cmake --build build/release -j "${HBK_JOBS:-3}" --target bench_search >/dev/null
    engine=$(find build/release -name bench_search -type f -perm -u+x | head -1)
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/hbk_search.XXXXXX")
if [ "$keep" = 1 ]; then
    trap 'echo "trees kept under $work"' EXIT
else
    trap 'rm -rf "$work"' EXIT
fi
tree=$work/tree
text=$work/text

echo "Generating $files files and about 1 GB of text under $work ..."
python3 - "$tree" "$files" "$text" <<'PY'
import os, random, sys
root, n, text = sys.argv[1], int(sys.argv[2]), sys.argv[3]
exts = ["txt", "log", "jpg", "png", "dat", "c", "h", "md"]
sizes = [100, 2000, 5000, 9000]
blobs = {s: b"x" * s for s in sizes}
dirs = 1000
per = max(1, n // dirs)
for d in range(dirs):
    p = "%s/d%d/s%d" % (root, d // 100, d)
    os.makedirs(p, exist_ok=True)
    for f in range(per):
        with open("%s/f%d_%d.%s" % (p, d, f, exts[(d * 7 + f) % len(exts)]), "wb") as fh:
            fh.write(blobs[sizes[(d + f * 3) % 4]])
random.seed(7)
words = [("".join(random.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(random.randint(2, 9)))).encode()
         for _ in range(5000)]
line = b" ".join(random.choice(words) for _ in range(14)) + b"\n"
chunk = (b"".join(b" ".join(random.choice(words) for _ in range(12)) + b"\n" for _ in range(4000)))
for i in range(1000):
    p = "%s/t%d" % (text, i // 100)
    os.makedirs(p, exist_ok=True)
    with open("%s/doc%d.txt" % (p, i), "wb") as fh:
        body = (chunk * (1048576 // len(chunk) + 1))[:1048576 - 40]
        if i % 10 == 0:
            mid = len(body) // 2
            body = body[:mid] + b" zqxneedlezqx " + body[mid:]
        fh.write(body)
PY

rules=$work/rules
mkdir -p "$rules"
echo "<rules><name op='WILDCARD'>*7.txt</name></rules>" > "$rules/name.xml"
echo "<rules><extension>jpg png</extension></rules>" > "$rules/ext.xml"
echo "<rules><size op='GT'>KBytes(4)</size></rules>" > "$rules/size.xml"
echo "<rules><text>zqxneedlezqx</text></rules>" > "$rules/text.xml"

# name | engine rules | fd arguments | other tool (find/grep) | its tree
cases=(
    "name|$rules/name.xml|-uu -j $threads -t f -g *7.txt $tree|find $tree -type f -name *7.txt"
    "extension|$rules/ext.xml|-uu -j $threads -t f -e jpg -e png . $tree|find $tree -type f ( -name *.jpg -o -name *.png )"
    "size|$rules/size.xml|-uu -j $threads -t f -S +4ki . $tree|find $tree -type f -size +4k"
)

lists=$work/lists
mkdir -p "$lists"
sorted() { LC_ALL=C sort > "$1"; }
check() {
    if ! cmp -s "$1" "$2"; then
        echo "MISMATCH: $3 finds other files than the engine ($(wc -l < "$1") vs $(wc -l < "$2"))" >&2
        exit 1
    fi
}
# Best wall seconds of R rounds and the peak memory (KB) of the command.
measure() {
    local best="" peak=0 out t m
    out=$(mktemp "${TMPDIR:-/tmp}/hbk_time.XXXXXX")
    for ((r = 0; r < rounds; r++)); do
        /usr/bin/time -o "$out" -f "%e %M" "$@" > "$work/output" 2>/dev/null || true
        read -r t m < "$out"
        if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
        [ "$m" -gt "$peak" ] && peak=$m
    done
    rm -f "$out"
    echo "$best $peak"
}

report() { printf "%-10s %-12s %8s s %10s KB\n" "$1" "$2" "$3" "$4"; }

echo
echo "Same files found first:"
for c in "${cases[@]}"; do
    IFS='|' read -r name rulefile fdargs findargs <<< "$c"
    "$engine" --dir "$tree" --rules "$rulefile" --threads "$threads" --list "$lists/engine" > /dev/null
    sorted "$lists/e" < "$lists/engine"
    # shellcheck disable=SC2086
    (set -f; fdfind $fdargs) | sorted "$lists/f"
    # shellcheck disable=SC2086
    (set -f; $findargs) | sorted "$lists/x"
    check "$lists/e" "$lists/f" "fd ($name)"
    check "$lists/e" "$lists/x" "find ($name)"
    echo "  $name: $(wc -l < "$lists/e") files, the same for the engine, fd and find"
done
"$engine" --dir "$text" --rules "$rules/text.xml" --threads "$threads" --list "$lists/engine" > /dev/null
sorted "$lists/e" < "$lists/engine"
rg -l -j "$threads" zqxneedlezqx "$text" | sorted "$lists/r"
grep -rl zqxneedlezqx "$text" | sorted "$lists/g"
check "$lists/e" "$lists/r" "rg"
check "$lists/e" "$lists/g" "grep -r"
echo "  text: $(wc -l < "$lists/e") files, the same for the engine, rg and grep -r"

echo
echo "Hot cache, best of $rounds rounds, $threads threads:"
printf "%-10s %-12s %10s %13s\n" case tool wall "peak memory"
for c in "${cases[@]}"; do
    IFS='|' read -r name rulefile fdargs findargs <<< "$c"
    read -r t m < <(measure "$engine" --dir "$tree" --rules "$rulefile" --threads "$threads"); report "$name" harbrook "$t" "$m"
    # shellcheck disable=SC2086
    read -r t m < <(set -f; measure fdfind $fdargs); report "$name" fd "$t" "$m"
    # shellcheck disable=SC2086
    read -r t m < <(set -f; measure $findargs); report "$name" find "$t" "$m"
done
read -r t m < <(measure "$engine" --dir "$text" --rules "$rules/text.xml" --threads "$threads"); report text harbrook "$t" "$m"
read -r t m < <(measure rg -l -j "$threads" zqxneedlezqx "$text"); report text rg "$t" "$m"
read -r t m < <(measure grep -rl zqxneedlezqx "$text"); report text "grep -r" "$t" "$m"
