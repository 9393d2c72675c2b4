#!/usr/bin/env bash
# File search through the real `harbrook -search` command (at its defaults:
# every core, the parallel scan mode) beside fd and find, and raw text search
# beside rg and grep -r, with the search engine alone (bench_search) for
# reference. A generated tree of N files (1,000,000 by default, in 1,000
# directories of 10 subdirectories, eight extensions, sizes of 100 B to
# 9 KB) is searched by name (*7.txt), by an extension list (jpg png: a
# quarter of the files, more than the 100,000 results a search keeps by
# default) and by size (above 4 KiB); a text tree of about 1 GB (1,000 files
# of 1 MB, a needle in every tenth) is searched for the needle as plain text
# and as a regular expression. Every tool's result count is checked against
# the others first (and the file lists where harbrook keeps every result);
# then R interleaved rounds run each tool once per round, with a hot cache
# and, with --cold as root, with the caches dropped before every run ("cold
# cache: unavailable" otherwise). Printed: the minimum and median wall time,
# the median CPU time (user + system: the fairer figure on a busy machine),
# the peak memory and harbrook's median wall time over each tool's. Times harbrook
# and bench_search of the build tree (HBK_BUILD, by default build/release; nothing is built).
#
#   bash bench/run_search.sh [--files N] [--threads T] [--rounds R] [--cold] [--loaded] [--keep | --work DIR]
# --loaded keeps every processor busy beside the timed rounds (one CPU-bound
# loop a processor, at normal priority).
# T (default: the online CPUs) is given to fd, rg and bench_search; harbrook
# runs at its defaults. HARBROOK and BENCH_SEARCH name the programs to use
# instead of building them. --work keeps the trees in DIR and uses those a
# former run left there. HBK_BUILD names the build tree (build/release by
# default; nothing is built).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh

files=1000000
threads=$(nproc)
rounds=5
cold=0
keep=0
work=""
loaded=0
while [ $# -gt 0 ]; do
    case $1 in
    --files) files=$2; shift 2 ;;
    --threads) threads=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --cold) cold=1; shift ;;
    --keep) keep=1; shift ;;
    --loaded) loaded=1; shift ;;
    --work) work=$2; keep=1; shift 2 ;;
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

if [ -n "$work" ]; then
    mkdir -p "$work"
    work=$(cd "$work" && pwd)
else
    work=$(mktemp -d "${TMPDIR:-/tmp}/hbk_search.XXXXXX")
fi
if [ "$keep" = 1 ]; then
    trap 'stop_load; echo "trees kept under $work"' EXIT
else
    trap 'stop_load; rm -rf "$work"' EXIT
fi
if [ -n "${HARBROOK:-}" ] && [ -n "${BENCH_SEARCH:-}" ]; then
    export XDG_CONFIG_HOME=$work/config HOME=$work/home HARBROOK_STATE_DIR=$work/state HARBROOK_CONF_DIR=$work/conf
    mkdir -p "$XDG_CONFIG_HOME" "$HOME" "$HARBROOK_STATE_DIR" "$HARBROOK_CONF_DIR"
    engine=$BENCH_SEARCH
else
    use_harbrook "$work" bench_search
    engine=$(bench_program bench_search)
fi
tree=$work/tree
text=$work/text

if [ -f "$work/generated.$files" ]; then
    echo "Using the trees under $work"
else
rm -rf "$tree" "$text"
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
touch "$work/generated.$files"
fi

rules=$work/rules
mkdir -p "$rules"
echo "<rules><name op='WILDCARD'>*7.txt</name></rules>" > "$rules/name.xml"
echo "<rules><extension>jpg png</extension></rules>" > "$rules/ext.xml"
echo "<rules><size op='GT'>KBytes(4)</size></rules>" > "$rules/size.xml"
echo "<rules><text>zqxneedlezqx</text></rules>" > "$rules/text.xml"
echo "<rules><text op='REGEX'>zqx[a-z]+zqx</text></rules>" > "$rules/regex.xml"

# case | tree | harbrook rule source | fd or rg arguments | find or grep arguments
cases=(
    "name|$tree|-search *7.txt|fdfind -uu -j $threads -t f -g *7.txt $tree|find $tree -type f -name *7.txt"
    "extension|$tree|-rules $rules/ext.xml|fdfind -uu -j $threads -t f -e jpg -e png . $tree|find $tree -type f ( -name *.jpg -o -name *.png )"
    "size|$tree|-rules $rules/size.xml|fdfind -uu -j $threads -t f -S +4ki . $tree|find $tree -type f -size +4k"
    "text|$text|-rules $rules/text.xml|rg -l -j $threads zqxneedlezqx $text|grep -rl zqxneedlezqx $text"
    "regex|$text|-rules $rules/regex.xml|rg -l -j $threads zqx[a-z]+zqx $text|grep -rlE zqx[a-z]+zqx $text"
)
engine_rules() {
    case $1 in
    name) echo "$rules/name.xml" ;;
    extension) echo "$rules/ext.xml" ;;
    size) echo "$rules/size.xml" ;;
    text) echo "$rules/text.xml" ;;
    regex) echo "$rules/regex.xml" ;;
    esac
}
peer_names() {
    case $1 in
    text | regex) echo "rg grep" ;;
    *) echo "fd find" ;;
    esac
}

lists=$work/lists
mkdir -p "$lists"
sorted() { LC_ALL=C sort > "$1"; }
# The "Results" figure of a harbrook summary.
harbrook_results() {
    awk '/^Results +- / { gsub(/[^0-9]/, "", $3); print $3; exit }' "$1"
}

echo
echo "Same results first:"
for c in "${cases[@]}"; do
    IFS='|' read -r name dir hbargs peer other <<< "$c"
    # shellcheck disable=SC2086
    (set -f; "$HARBROOK" -search -dir "$dir" $hbargs -no_results -save_input_list "$lists/h") > "$lists/out" 2>&1
    count=$(harbrook_results "$lists/out")
    "$engine" --dir "$dir" --rules "$(engine_rules "$name")" --threads "$threads" --list "$lists/engine" > /dev/null
    sorted "$lists/e" < "$lists/engine"
    # shellcheck disable=SC2086
    (set -f; $peer) | sorted "$lists/p"
    # shellcheck disable=SC2086
    (set -f; $other) | sorted "$lists/o"
    read -r pname oname <<< "$(peer_names "$name")"
    for list in p o; do
        tool=$pname
        [ "$list" = o ] && tool=$oname
        if ! cmp -s "$lists/e" "$lists/$list"; then
            echo "MISMATCH ($name): $tool finds other files than the engine" \
                "($(wc -l < "$lists/$list") vs $(wc -l < "$lists/e"))" >&2
            exit 1
        fi
    done
    expected=$(wc -l < "$lists/e")
    if [ "$count" != "$expected" ]; then
        echo "MISMATCH ($name): harbrook reports $count results, the other tools find $expected" >&2
        exit 1
    fi
    kept=$(wc -l < "$lists/h")
    if [ "$kept" = "$expected" ]; then
        sorted "$lists/hs" < "$lists/h"
        if ! cmp -s "$lists/hs" "$lists/e"; then
            echo "MISMATCH ($name): harbrook lists other files than the engine" >&2
            exit 1
        fi
        echo "  $name: $expected files, the same for harbrook, the engine, $pname and $oname"
    else
        echo "  $name: $expected files for every tool; harbrook counts $count and keeps $kept" \
            "($(grep -o '[0-9]* of [0-9]* results shown[^.]*' "$lists/out" || echo "no notice"))"
    fi
done

# The command line of one tool in one case (words split at blanks, no
# wildcard expansion: the generated paths hold no blanks).
command_of() {
    local name=$1 tool=$2 c n dir hbargs peer other
    for c in "${cases[@]}"; do
        IFS='|' read -r n dir hbargs peer other <<< "$c"
        [ "$n" = "$name" ] || continue
        case $tool in
        harbrook) echo "$HARBROOK -search -dir $dir $hbargs" ;;
        engine) echo "$engine --dir $dir --rules $(engine_rules "$name") --threads $threads" ;;
        fd | rg) echo "$peer" ;;
        *) echo "$other" ;;
        esac
    done
}

if [ "$loaded" = 1 ]; then
    start_load "$(nproc)"
    echo
    echo "loaded: $(nproc) CPU-bound loops beside the rounds, one a processor"
fi
can_drop=0
if [ "$cold" = 1 ] && can_drop_caches && drop_caches 2>/dev/null; then
    can_drop=1
fi
for cache in hot cold; do
    if [ "$cache" = cold ] && [ "$can_drop" = 0 ]; then
        echo
        echo "cold cache: unavailable (run with --cold as root where /proc/sys/vm/drop_caches can be written)"
        continue
    fi
    echo
    echo "$cache cache, $rounds interleaved rounds, harbrook at its defaults, $threads threads for the others," \
        "load average:$(uptime | sed 's/.*load average://')"
    [ "$cache" = hot ] && { find "$tree" -type f > /dev/null; cat "$text"/*/* > /dev/null; }
    printf "  %-10s %-9s %9s %9s %9s %11s %13s\n" case tool "min s" "median s" "cpu s" "peak KB" "harbrook/tool"
    for c in "${cases[@]}"; do
        IFS='|' read -r name _ <<< "$c"
        read -r pname oname <<< "$(peer_names "$name")"
        tools=(harbrook engine "$pname" "$oname")
        for tool in "${tools[@]}"; do rm -f "$work/$name.$tool.wall" "$work/$name.$tool.cpu" "$work/$name.$tool.rss"; done
        for ((r = 0; r < rounds; r++)); do
            for tool in "${tools[@]}"; do
                [ "$cache" = cold ] && drop_caches
                cmd=$(command_of "$name" "$tool")
                set -f
                # The wall time by the nanosecond clock (time's own is in
                # hundredths, too coarse for a search of 20 ms); the start
                # of time itself is in it for every tool alike.
                started=$(date +%s%N)
                # shellcheck disable=SC2086
                /usr/bin/time -o "$work/time" -f "%e %M %U %S" $cmd > /dev/null 2>&1 || true
                ended=$(date +%s%N)
                set +f
                read -r _ m u k < "$work/time"
                awk -v a="$started" -v b="$ended" 'BEGIN { printf "%.4f\n", (b - a) / 1e9 }' >> "$work/$name.$tool.wall"
                awk -v u="$u" -v k="$k" 'BEGIN { printf "%.2f\n", u + k }' >> "$work/$name.$tool.cpu"
                echo "$m" >> "$work/$name.$tool.rss"
            done
        done
        read -r _ hbmed <<< "$(min_median "$work/$name.harbrook.wall")"
        for tool in "${tools[@]}"; do
            read -r tmin tmed <<< "$(min_median "$work/$name.$tool.wall")"
            read -r _ cmed <<< "$(min_median "$work/$name.$tool.cpu")"
            rss=$(sort -g "$work/$name.$tool.rss" | tail -1)
            printf "  %-10s %-9s %9.3f %9.3f %9.2f %11d %13s\n" "$name" "$tool" "$tmin" "$tmed" "$cmed" "$rss" \
                "$(ratio "$hbmed" "$tmed")"
        done
    done
done
